/*
 * Puts portraits of friends on the map's level nodes and takes them off around page turns. Init
 * loads the stored frames and starts a routine that waits for the map to come to rest, subscribes
 * to page turns and to the friends list, and calls ShowFriends. That picks and sorts the friends
 * in view, and for each one CreateMarker reserves a place in a level's slot, takes a marker from
 * the pool, and has it placed. HideFriends empties the slots at once, but a marker with content
 * can be reused only after its shrink animation has let go of the profile.
 */
#include "game/meta/map/friend_markers.h"

#include <algorithm>
#include <cmath>

#include "framework/core/log.h"
#include "framework/util/random.h"
#include "game/social/social_profile.h"
#include "game/social/social_service.h"
#include "platform/core/reflect.h"
#include "platform/device/atomic_file.h"
#include "platform/doc/json.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(FriendMarker, kestrel::engine::EngineComponent, friendImage, frame, content, frameSprites, profileButton);
PLAT_RECORD(FriendMarkerData::Entry, id, styleIndex);
PLAT_RECORD(FriendMarkerData, entries);
PLAT_REGISTER(FriendMarkerSpawner, kestrel::engine::EngineComponent, markerPrefab, offset, variation, minRadius,
              maxRadius, minAngle, maxAngle);

FriendMarkerData ReadFriendMarkerData(const std::filesystem::path& file) {
    FriendMarkerData data;
    std::optional<std::string> text = plat::ReadWholeFile(file);
    if (!text || text->empty()) return data;
    try {
        plat::FromJson(*text, data);
    } catch (const std::exception& e) {
        kestrel::debug::Log::Error(fmt::format("[JsonPersistor] Deserialization failed: {}", e.what()));
        // Drops whatever was read before the failure, so that the caller gets the whole file or no
        // entries.
        data = {};
    }
    return data;
}

// A failure is logged and goes no further: the frames in memory stay in use, and the next new
// friend triggers another write of the full list.
void WriteFriendMarkerData(const std::filesystem::path& file, const FriendMarkerData& data) {
    std::string text;
    try {
        text = plat::ToJson(data);
    } catch (const std::exception& e) {
        kestrel::debug::Log::Error(fmt::format("[JsonPersistor] Serialization failed: {}", e.what()));
        return;
    }
    try {
        std::filesystem::create_directories(file.parent_path());
        plat::WriteFileAtomically(file, text);
    } catch (const std::exception& e) {
        kestrel::debug::Log::Error(fmt::format("[JsonPersistor] Save failed: {}", e.what()));
    }
}

void FriendMarker::Awake() {
    EngineComponent::Awake();
    if (!profileButton) return;
    profileButton->onClick.AddListener(this, &FriendMarker::MarkerClicked);
}

void FriendMarker::MarkerClicked() {
    // A marker waiting in the pool holds no profile, so it has nothing to report.
    if (profile_) clicked_.Dispatch(profile_);
}

void FriendMarker::Init(plat::Ref<ISocialProfile> profile, int styleIndex, plat::Transform* target) {
    profile_ = std::move(profile);
    target_ = target;
    if (friendImage && profile_) friendImage->SetSprite(profile_->Avatar());
    auto* library = plat::render::SpriteLibrary::Current();
    if (frame && library && !frameSprites.empty()) {
        // A stored index may lie outside the template's present frames: with 4 frames, 7 becomes 3
        // and -1 becomes 0.
        int style = std::clamp(styleIndex, 0, StyleCount() - 1);
        frame->SetSprite(library->Find(frameSprites[static_cast<std::size_t>(style)]));
    }
}

void FriendMarker::Show(float offsetX, float offsetY) {
    // Init must come first, since it sets the target. A marker already showing is not moved.
    if (visible_ || !target_) return;
    visible_ = true;
    // The node's position is read once, so the marker does not follow a node that moves later;
    // this is why markers are shown only while the map is at rest.
    GameObject().Transform().SetPosition(target_->Position() + glm::vec3(offsetX, offsetY, 0.0f));
    GameObject().SetActive(true);
    if (!content) return;
    content->GameObject().SetActive(true);
    plat::Tweens().Cancel(&content->GameObject());
    content->SetLocalScale(glm::vec3(0.0f));
    plat::tween::Scale(plat::Tweens(), *content, glm::vec3(1.0f), 0.25f).SetEase(plat::Ease::OutBack);
}

// The visible flag drops at once, while the profile stays until the shrink has ended. GetMarker
// asks for both to be clear, so a marker is not handed to another friend in the middle of its
// animation.
void FriendMarker::Hide() {
    if (!visible_) return;
    visible_ = false;
    target_ = nullptr;
    if (!content) {
        GameObject().SetActive(false);
        profile_ = nullptr;
        return;
    }
    plat::Tweens().Cancel(&content->GameObject());
    plat::tween::Scale(plat::Tweens(), *content, glm::vec3(0.0f), 0.15f)
        .SetEase(plat::Ease::InBack)
        .OnComplete(this, [this] {
            // Clearing the profile is what makes the marker free for the pool again.
            profile_ = nullptr;
            if (friendImage) friendImage->SetSprite({});
            if (content) content->GameObject().SetActive(false);
        });
}

ProgressionMode FriendMarkerSpawner::Mode() const {
    if (!Player || !Player->Data()) return ProgressionMode::Normal;
    return Player->Data()->progression.GetMode();
}

void FriendMarkerSpawner::Init(IMapView* map, std::filesystem::path file) {
    map_ = map;
    file_ = std::move(file);
    data_ = ReadFriendMarkerData(file_);
    // The slots are allocated once and the vector does not grow afterwards, because GetSpawn hands
    // out pointers into it.
    spawns_.assign(SPAWN_LIMIT, Spawn{});
    if (Mode() != ProgressionMode::Tutorial) waiting_ = StartRoutine(ShowAfterAnimation());
}

void FriendMarkerSpawner::ReInit() {
    HideFriends();
    // Ends a wait that is still running, so that two routines do not wait side by side.
    if (waiting_) StopRoutine(waiting_);
    waiting_ = {};
    if (map_ && Mode() != ProgressionMode::Tutorial) waiting_ = StartRoutine(ShowAfterAnimation());
}

plat::Routine FriendMarkerSpawner::ShowAfterAnimation() {
    while (map_ && map_->IsAnimating()) co_await plat::NextFrame();
    // The routine runs again after each ReInit; the flag keeps the listeners from being added a
    // second time.
    if (!subscribed_ && map_) {
        subscribed_ = true;
        map_->OnPageTurnStarted().AddListener(this, &FriendMarkerSpawner::HideFriends);
        map_->OnPageTurnEnded().AddListener(this, &FriendMarkerSpawner::ShowFriends);
        if (SocialService) {
            SocialService->Friends().AddListener(this, &FriendMarkerSpawner::OnFriendsChanged);
            // At most every few minutes; in this edition no friends come.
            SocialService->RefreshFriends();
        }
    }
    ShowFriends();
    waiting_ = {};
}

void FriendMarkerSpawner::ShowFriends() {
    if (!map_ || map_->IsAnimating() || Mode() == ProgressionMode::Tutorial || friendsVisible_) return;
    // Set even when there is nobody to show, so that OnFriendsChanged lays out a list that arrives
    // later.
    friendsVisible_ = true;
    if (!SocialService) return;
    ProgressionMode mode = Mode();
    struct Friend {
        int progress;
        // The friend's rank among those in view, taken from the vector's size before the push.
        // std::sort does not keep equal elements in order, so this breaks the tie.
        std::size_t order;
        plat::Ref<ISocialProfile> profile;
    };
    std::vector<Friend> friends;
    for (const auto& profile : SocialService->Friends().Data())
        if (profile && map_->IsProgressVisible(profile->GetProgress(mode)))
            friends.push_back({profile->GetProgress(mode), friends.size(), profile});
    // The friends furthest behind first; equal ones keep the friends list's order.
    std::sort(friends.begin(), friends.end(), [](const Friend& a, const Friend& b) {
        return a.progress != b.progress ? a.progress < b.progress : a.order < b.order;
    });
    // The order decides who is left out when places run short: of three friends with progress 41,
    // the first two in the list get markers.
    for (const auto& entry : friends) CreateMarker(entry.profile);
    GameObject().Transform().SetAsLastSibling();
}

void FriendMarkerSpawner::OnFriendsChanged(const kestrel::util::ItemList<plat::Ref<ISocialProfile>>&) {
    if (!friendsVisible_) return;
    // The hidden markers may still be shrinking when ShowFriends runs, so this pass can add new
    // ones to the pool.
    HideFriends();
    ShowFriends();
}

void FriendMarkerSpawner::HideFriends() {
    if (!friendsVisible_) return;
    friendsVisible_ = false;
    for (Spawn& spawn : spawns_) {
        for (auto& marker : spawn.markers)
            if (marker) marker->Hide();
        // An empty node marks the slot as free for GetSpawn; the markers themselves stay alive in
        // the pool.
        spawn = Spawn{};
    }
}

int FriendMarkerSpawner::VisibleMarkers() const {
    int count = 0;
    for (const Spawn& spawn : spawns_)
        for (const auto& marker : spawn.markers) count += marker && marker->IsVisible() ? 1 : 0;
    return count;
}

void FriendMarkerSpawner::CreateMarker(const plat::Ref<ISocialProfile>& profile) {
    if (!Episodes || !map_) return;
    int progress = profile->GetProgress(Mode());
    // Progress counts what is done, so a friend at 14 stands on the node for 15. Without such a
    // level, or a node for it, the friend gets no marker.
    LevelRef level = Episodes->GetSlice(Mode()).LevelByProgress(progress + 1, false);
    plat::Transform* node = level ? map_->GetNodeTransform(level) : nullptr;
    if (!node) return;
    Spawn* spawn = GetSpawn(node, progress + 1);
    if (!spawn) return;
    // GetSpawn has just appended this friend's marker, so it is the last one in the slot.
    plat::Ref<FriendMarker> marker = spawn->markers.back();
    marker->Init(profile, StyleOf(profile->PlayerId(), marker->StyleCount()), node);
    // A pooled marker may still have the listener from an earlier use; adding it again without
    // removing it would handle one tap twice.
    marker->OnMarkerClicked().RemoveListener(this, &FriendMarkerSpawner::ViewFriendProfile);
    marker->OnMarkerClicked().AddListener(this, &FriendMarkerSpawner::ViewFriendProfile);
    Place(*marker, *spawn, static_cast<int>(spawn->markers.size()) - 1);
}

// Returns the level's slot with a marker already added, or null when the level is full, the slots
// have run out or no marker can be had. Slots in use are searched first, so that one level does
// not take two.
FriendMarkerSpawner::Spawn* FriendMarkerSpawner::GetSpawn(plat::Transform* node, int progress) {
    for (Spawn& spawn : spawns_) {
        if (spawn.progress != progress) continue;
        if (static_cast<int>(spawn.markers.size()) >= MARKER_LIMIT_PER_LEVEL) return nullptr;
        plat::Ref<FriendMarker> marker = GetMarker();
        if (!marker) return nullptr;
        spawn.markers.push_back(marker);
        return &spawn;
    }
    for (Spawn& spawn : spawns_) {
        if (spawn.node) continue;
        plat::Ref<FriendMarker> marker = GetMarker();
        if (!marker) return nullptr;
        // Filled in only once a marker is at hand, so a failure leaves the slot free.
        spawn.node = node;
        spawn.progress = progress;
        spawn.markers.push_back(marker);
        return &spawn;
    }
    return nullptr;
}

plat::Ref<FriendMarker> FriendMarkerSpawner::GetMarker() {
    for (auto& marker : pool_)
        if (marker && !marker->IsVisible() && !marker->Profile()) return marker;
    if (markerPrefab.Empty()) return {};
    // The handle makes copies once its template is loaded.
    if (!markerPrefab.Loaded() && Resources) {
        try {
            Resources->LoadPrefab(markerPrefab);
        } catch (const std::exception& e) {
            kestrel::debug::Log::Error(fmt::format("[FriendMarkerSpawner] The marker cannot be loaded: {}", e.what()));
            return {};
        }
    }
    plat::Ref<plat::GameObject> made = markerPrefab.Get(false, &GameObject().Transform());
    plat::Ref<FriendMarker> marker = made ? made->GetComponent<FriendMarker>() : nullptr;
    if (!marker) return {};
    made->Transform().ResetToIdentity();
    made->SetActive(false);
    pool_.push_back(marker);
    return marker;
}

void FriendMarkerSpawner::Place(FriendMarker& marker, const Spawn& spawn, int index) {
    auto& random = kestrel::util::GlobalRandom();
    int playerNext = Player && Player->Data() ? Player->Data()->progression.GetTotalProgress(Mode()) + 1 : -1;
    glm::vec2 at;
    // A level's first marker is placed while it is still alone, so it takes the ring only on the
    // player's own next level; a second marker takes it on every level.
    if (spawn.markers.size() > 1 || spawn.progress == playerNext) {
        // Around the node, on opposite sides above it, clear of the player's marker.
        float radius = minRadius + (maxRadius - minRadius) * random.Value();
        // With a radius of 70 and a draw of 45 degrees, index 0 lands at about (49.5, 49.5) and
        // index 1 at (-49.5, 49.5).
        float angle = random.Range(minAngle, maxAngle) * (index == 0 ? -1.0f : 1.0f);
        float radians = angle * 3.14159265f / 180.0f;
        at = {-std::sin(radians) * radius, std::cos(radians) * radius};
    } else {
        // A draw of 0.75 gives half the variation: an offset of 10 with a variation of 4 becomes
        // 12.
        at = {offset.x + variation.x * (2.0f * random.Value() - 1.0f),
              offset.y + variation.y * (2.0f * random.Value() - 1.0f)};
    }
    marker.Show(at.x, at.y);
}

int FriendMarkerSpawner::StyleOf(const std::string& id, int styleCount) {
    // An entry holding -1 counts as having no frame yet, so a new one is drawn and appended.
    for (const auto& entry : data_.entries)
        if (entry.id == id && entry.styleIndex != -1) return entry.styleIndex;
    int style = styleCount > 0 ? kestrel::util::GlobalRandom().Range(0, styleCount) : 0;
    data_.entries.push_back({id, style});
    // Saved at the moment of the draw, so the friend has the same frame the next time the map is
    // loaded.
    WriteFriendMarkerData(file_, data_);
    return style;
}

void FriendMarkerSpawner::ViewFriendProfile(plat::Ref<ISocialProfile> profile) {
    if (!profile || !ProfileDialog) return;
    ProfileDialog->DirectOpen();
    ProfileDialog->SetProfile(std::move(profile));
}

void FriendMarkerSpawner::OnDestroy() {
    // The page-turn listeners exist only after the first wait has ended, which the flag records.
    if (map_ && subscribed_) {
        map_->OnPageTurnStarted().RemoveListener(this, &FriendMarkerSpawner::HideFriends);
        map_->OnPageTurnEnded().RemoveListener(this, &FriendMarkerSpawner::ShowFriends);
    }
    // The service outlives the map.
    if (SocialService) SocialService->Friends().RemoveListener(this, &FriendMarkerSpawner::OnFriendsChanged);
    EngineComponent::OnDestroy();
}

}  // namespace Harrowdel
