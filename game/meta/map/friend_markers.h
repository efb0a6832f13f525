// Friends on the world map: a small framed portrait on the level each friend plays next, at most two to a level,
// for the page in view. Each friend keeps the frame it was first given, in the device's "map.json".
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/item_list.h"
#include "framework/engine/component.h"
#include "framework/io/resource_handle.h"
#include "framework/io/resource_manager.h"
#include "game/data/episode_list.h"
#include "game/meta/core/map_types.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/social/profile/other_player_profile_dialog.h"
#include "platform/inject/inject.h"

namespace plat {
class Button;
class Image;
class RectTransform;
}  // namespace plat

namespace Harrowdel {

class ISocialService;
class ISocialProfile;

class FriendMarker : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Image> friendImage;
    plat::Ref<plat::Image> frame;
    plat::Ref<plat::RectTransform> content;
    std::vector<std::string> frameSprites;
    plat::Ref<plat::Button> profileButton;

    void Init(plat::Ref<ISocialProfile> profile, int styleIndex, plat::Transform* target);
    // Stands the marker at its node, moved by the offset in world units.
    void Show(float offsetX, float offsetY);
    void Hide();
    int StyleCount() const { return static_cast<int>(frameSprites.size()); }
    bool IsVisible() const { return visible_; }
    const plat::Ref<ISocialProfile>& Profile() const { return profile_; }
    plat::Event<plat::Ref<ISocialProfile>>& OnMarkerClicked() { return clicked_; }

  protected:
    void Awake() override;

  private:
    void MarkerClicked();

    plat::Ref<ISocialProfile> profile_;
    plat::Ref<plat::Transform> target_;
    bool visible_ = false;
    plat::Event<plat::Ref<ISocialProfile>> clicked_;
};

// The frames given to friends, as stored in "map.json".
struct FriendMarkerData {
    struct Entry {
        std::string id;
        int styleIndex = -1;
    };
    std::vector<Entry> entries;
};

// Reads the stored frames; a missing, empty or damaged file gives none (a damaged one is logged).
FriendMarkerData ReadFriendMarkerData(const std::filesystem::path& file);
void WriteFriendMarkerData(const std::filesystem::path& file, const FriendMarkerData& data);

class FriendMarkerSpawner : public kestrel::engine::EngineComponent {
  public:
    static constexpr int MARKER_LIMIT_PER_LEVEL = 2;
    static constexpr int SPAWN_LIMIT = 20;

    plat::InjectOptional<ISocialService> SocialService;
    plat::InjectOptional<IEpisodeList> Episodes;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> Player;
    // A press on a marker opens the friend's profile.
    plat::InjectOptional<IOtherPlayerProfileDialog> ProfileDialog;
    plat::InjectOptional<kestrel::io::IResourceManager> Resources;
    kestrel::io::PrefabHandle<> markerPrefab{};
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 variation{0.0f, 0.0f};
    float minRadius = 60.0f;
    float maxRadius = 80.0f;
    float minAngle = 30.0f;
    float maxAngle = 60.0f;

    void Init(IMapView* map, std::filesystem::path file);
    // After a change of the map's mode.
    void ReInit();
    void ShowFriends();
    void HideFriends();
    // Friends that came or went while the markers show take their places at once.
    void OnFriendsChanged(const kestrel::util::ItemList<plat::Ref<ISocialProfile>>& friends);
    int VisibleMarkers() const;

  protected:
    void OnDestroy() override;

  private:
    struct Spawn {
        std::vector<plat::Ref<FriendMarker>> markers;
        plat::Ref<plat::Transform> node;
        int progress = -1;
    };
    ProgressionMode Mode() const;
    plat::Routine ShowAfterAnimation();
    void CreateMarker(const plat::Ref<ISocialProfile>& profile);
    Spawn* GetSpawn(plat::Transform* node, int progress);
    plat::Ref<FriendMarker> GetMarker();
    void Place(FriendMarker& marker, const Spawn& spawn, int index);
    int StyleOf(const std::string& id, int styleCount);
    void ViewFriendProfile(plat::Ref<ISocialProfile> profile);

    IMapView* map_ = nullptr;
    std::filesystem::path file_;
    FriendMarkerData data_;
    std::vector<Spawn> spawns_;
    std::vector<plat::Ref<FriendMarker>> pool_;
    bool friendsVisible_ = false;
    bool subscribed_ = false;
    plat::RoutineHandle waiting_;
};

}  // namespace Harrowdel
