/*
 * On start, hands this list to the MusicManager if allowed, then destroys the other lists'
 * objects.
 */
#include "audio/music_playlist.h"

#include "audio/music_manager.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace game {

void MusicPlaylist::OnStart() {
    MusicManager* manager = MusicManager::Instance;
    if (ActivateOnCreate && manager != nullptr && (!manager->Playlist || OverwriteExistingPlaylist)) {
        // Comes first, so the manager already refers to this list when the old one is destroyed.
        manager->ChangePlaylist(this);
        for (MusicPlaylist* other : GetWorld().FindAll<MusicPlaylist>()) {
            if (other != this) {
                GetWorld().Destroy(other->GetObject());
            }
        }
    }
    GetWorld().DontDestroyOnLoad(GetObject());
}

} // namespace game
