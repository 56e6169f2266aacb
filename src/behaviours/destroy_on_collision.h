#pragma once

// Ends an object's life when it touches an object with a given tag (a meteor hitting the ground): optionally leaves
// an effect behind, and either disappears at once or hides first so that its attached particles can fade out.

#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

#include <string>

namespace game {

class DestroyOnCollision : public engine::Component {
public:
    std::string tagToDestroyOn = "Ground";
    engine::Prefab optionalDeathParticles;
    bool destoyLater = false;
    float waitingTime = 0.5f;
    bool stopAttachedParticles = true;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void MakeObjectInvisible();

private:
    void EndOnContactWith(const engine::Object& other);
};

} // namespace game
