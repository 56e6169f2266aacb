// Checks every scene and prefab under an asset folder, and that every scene name in them names a scene file; prints
// each problem as "file:json-pointer: message".
#include "engine/host/asset_validator.h"
#include "engine/scene/registry.h"
#include "menus/scene_name_check.h"
#include "registration/game_registration.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::fprintf(stderr, "usage: scene_validator [ASSET_FOLDER]\n");
        return argc > 2 ? 2 : 0;
    }
    const std::string root = argc == 2 ? argv[1] : PARTY_ASSET_DIR;
    engine::Registry registry;
    game::RegisterAllComponents(registry);
    auto problems = engine::ValidateAssets(registry, root);
    for (std::string& unknown : game::UnknownSceneNames(root)) {
        problems.push_back(std::move(unknown));
    }
    for (const std::string& problem : problems) {
        std::printf("%s\n", problem.c_str());
    }
    std::printf("%zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s", root.c_str());
    return problems.empty() ? 0 : 1;
}
