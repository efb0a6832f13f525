/*
 * Shows story pages and notes one at a time and keeps their read marks and last viewed positions
 * up to date. The mediator picks a content handler, clamps the index and passes title and body to
 * the dialog, which fills its widgets and then has CampfireAnimations reveal them. A reveal swaps
 * the listed graphics onto custom-shader materials, drives the uniforms with tweens and puts the
 * graphics' own materials back at its end. Input goes off as a reveal is set up and comes back
 * through the callback given to it. SetContent has to run before Reveal, because the button states
 * that Reveal restores rest on the page number and count stored there.
 */
#include "game/quests/journal/campfire_dialog.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "framework/core/log.h"
#include "framework/util/random.h"
#include "platform/core/reflect.h"
#include "platform/particles/particle_system.h"
#include "platform/render/shader_programs.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_RECORD(CampfireColorSet, title, body, highlight, pageNumbers);
PLAT_REGISTER(CampfireContentMaterials, plat::Component, graphic);
PLAT_REGISTER(CampfireAnimations, kestrel::engine::EngineComponent, contentMaterials, scrollRect, scrollBarCg,
              showContentEffect, showContentGroup, firstRevealEase, firstRevealAudio, firstRevealAudioVolume,
              subsequentRevealTime, subsequentRevealEase);
PLAT_REGISTER(CampfireWind, plat::Component, systems, idleTime, changePerSecond, amplitude);
PLAT_REGISTER(CampfireDialog, Dialog, background, closeButton, scrollRect, scrollBarCg, storyTitle, storyText,
              previousButton, nextButton, pageIdText, swipeDetector, animations, storyColors, noteColors,
              backgroundLoop, backgroundLoopVolume, musicVolumeChange, audioFadeTime, diaryBookmark, diaryIcon,
              notesBookmark, notesIcon, bookmarkTween, bookmarkSelectPos, bookmarkIconScale);

namespace {

// The two results the reader can close with; SetPage picks one for the kind of page it shows.
constexpr const char* kDiary = "Diary";
constexpr const char* kNotes = "Notes";

// The first reveal burns the text in from the top: _Mod runs from 0 (nothing) to 1 (all), with a glowing rim.
const char* kFullRevealEffect = R"(
uniform float _Mod;
vec4 Effect(vec4 colour, vec2 uv) {
    vec2 viewport = (gl_FragCoord.xy - u_viewport.xy) / u_viewport.zw;
    float edge = 1.15 - _Mod * 1.3;
    float wobble = 0.02 * sin(viewport.x * 41.0) + 0.015 * sin(viewport.x * 97.0 + 1.3);
    float shown = smoothstep(edge - 0.04, edge + 0.04, viewport.y + wobble);
    float rim = shown * (1.0 - smoothstep(edge + 0.04, edge + 0.12, viewport.y + wobble));
    colour.rgb = mix(colour.rgb, vec3(1.0, 0.62, 0.18), rim * (1.0 - _Mod));
    colour.a *= shown;
    return colour;
}
)";

// A page read before comes in as a soft wipe from the top: _Reveal 0 to 1, _RevealFade the width of its edge.
const char* kRevealEffect = R"(
uniform float _Reveal;
uniform float _RevealFade;
vec4 Effect(vec4 colour, vec2 uv) {
    vec2 viewport = (gl_FragCoord.xy - u_viewport.xy) / u_viewport.zw;
    float fade = max(_RevealFade, 1e-4);
    float edge = 1.0 - _Reveal * (1.0 + fade);
    colour.a *= smoothstep(edge, edge + fade, viewport.y);
    return colour;
}
)";

}  // namespace

// The list at its top: set on the content itself, which holds still however the list's children are measured.
void ScrollToTop(plat::ScrollRect& scroll) {
    // Movement stops first, so that what is left of a fling can't carry the content away from the
    // position set next.
    scroll.StopMovement();
    if (plat::RectTransform* content = scroll.Content()) content->SetAnchoredPosition({0.0f, 0.0f});
}

namespace {

// One program of each kind for every reader; none where no graphics device runs.
std::shared_ptr<const plat::render::CustomShader> Program(bool full, plat::render::ShaderKind kind) {
    // Keyed by effect and shader kind, so a text and a sprite in the same reveal use two programs.
    // The entries stay for the rest of the process.
    static std::map<std::pair<bool, plat::render::ShaderKind>, std::shared_ptr<const plat::render::CustomShader>>
        programs;
    // One failure ends the attempts for every key, so the warning is logged once and not on each
    // page. Programs built before it are still handed out, because the lookup comes ahead of this
    // check.
    static bool failed = false;
    auto key = std::make_pair(full, kind);
    if (auto found = programs.find(key); found != programs.end()) return found->second;
    if (failed) return nullptr;
    try {
        auto program = std::make_shared<const plat::render::CustomShader>(
            full ? "CampfireFullReveal" : "CampfireReveal", kind, full ? kFullRevealEffect : kRevealEffect);
        programs[key] = program;
        return program;
    } catch (const std::exception& error) {
        failed = true;
        kestrel::debug::Log::Warning(std::string("[Campfire] The reveal shader is not available: ") + error.what());
        return nullptr;
    }
}

}  // namespace

// --- The content handlers ------------------------------------------------------------------------------------------

StoryContentHandler::StoryContentHandler(plat::Ref<IJournalService> journal, plat::Ref<ILocalDeviceData> device,
                                         std::function<void()> onLastPage)
    : journal_(std::move(journal)), device_(std::move(device)), onLastPage_(std::move(onLastPage)) {}

// The limit is the last page found, not the story's length. With index 4 as the last found, the
// reader counts up to "5/5" even if the story has more pages.
int StoryContentHandler::MaxIndex() const {
    return journal_->LastFoundStoryPage();
}

int StoryContentHandler::LastViewed() const {
    // -1 stands for no stored position; SwitchTo raises it to page 0.
    return device_ ? device_->LastViewedStoryEntry() : -1;
}

void StoryContentHandler::SetLastViewed(int index) {
    if (device_) device_->SetLastViewedStoryEntry(index);
}

std::string StoryContentHandler::GetTitle(int index) {
    return journal_->GetStoryPageTitle(index);
}

std::string StoryContentHandler::GetBody(int index) {
    return journal_->GetStoryPageBody(index);
}

bool StoryContentHandler::IsRead(int index) const {
    return journal_->GetStoryPageState(index) == JournalEntryState::Read;
}

void StoryContentHandler::MarkAsRead(int index) {
    journal_->SetStoryPageState(index, JournalEntryState::Read);
}

// The index is the page to go to. In a story of 10 pages, index 9 gives 9 + 1 == 10, so the
// callback runs and false keeps OnNext from calling SetPage. The comparison uses the whole story's
// page count, so the last page found so far still opens normally when the story goes on after it.
bool StoryContentHandler::OpenNext(int index) {
    if (index + 1 != journal_->StoryPageCount()) return true;
    if (onLastPage_) onLastPage_();
    return false;
}

NoteContentHandler::NoteContentHandler(plat::Ref<IJournalService> journal, plat::Ref<ILocalDeviceData> device)
    : journal_(std::move(journal)), device_(std::move(device)) {}

int NoteContentHandler::LastViewed() const {
    return device_ ? device_->LastViewedNoteEntry() : -1;
}

void NoteContentHandler::SetLastViewed(int index) {
    if (device_) device_->SetLastViewedNoteEntry(index);
}

std::string NoteContentHandler::GetTitle(int index) {
    // A note's index is its JournalNoteType value, so paging follows the enum's order from 0 to
    // JournalNoteCount - 1.
    return journal_->GetNoteTitle(static_cast<JournalNoteType>(index));
}

std::string NoteContentHandler::GetBody(int index) {
    return journal_->GetNoteBody(static_cast<JournalNoteType>(index));
}

bool NoteContentHandler::IsRead(int index) const {
    return journal_->IsNoteRead(static_cast<JournalNoteType>(index));
}

void NoteContentHandler::MarkAsRead(int index) {
    journal_->SetNoteState(static_cast<JournalNoteType>(index), true);
}

// --- Texts ---------------------------------------------------------------------------------------------------------

std::string HexColor(glm::vec4 colour) {
    // The clamp keeps each channel at two hex digits, and alpha is dropped. For example (1, 0.5,
    // 0) gives 255, 127.5 rounded to 128, and 0, which makes "#FF8000".
    auto byte = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("#{:02X}{:02X}{:02X}", byte(colour.x), byte(colour.y), byte(colour.z));
}

std::string ApplyTextHighlights(const std::string& text, glm::vec4 highlight) {
    const std::string colour = HexColor(highlight);
    auto replaceAll = [](std::string& s, std::string_view from, const std::string& to) {
        // The search goes on behind the inserted text. Started again at the match, the "\n" rule
        // would find its own output and never end.
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
    };
    std::string result = text;
    // With highlight #FF8000, "a\n<b>b</b>" becomes "a\n\n<color=#FF8000>b</color>". Matches are
    // exact and case-sensitive, so "<B>" stays as it is.
    replaceAll(result, "\n", "\n\n");
    replaceAll(result, "#000000", colour);
    replaceAll(result, "<b>", "<color=" + colour + ">");
    replaceAll(result, "</b>", "</color>");
    return result;
}

// --- The reveals ---------------------------------------------------------------------------------------------------

void CampfireContentMaterials::Awake() {
    if (!graphic) graphic = GameObject().GetComponent<plat::Graphic>();
    // Taken before the first SetMode puts a reveal material on the graphic; taken later, Normal
    // could bring back a reveal material instead of the graphic's own.
    if (graphic) own_ = graphic->Material();
}

std::shared_ptr<plat::render::Material> CampfireContentMaterials::Make(bool full) {
    // The program has to fit what the graphic draws, so texts and other graphics get different
    // shader kinds.
    const bool isText = dynamic_cast<plat::Text*>(graphic.Get()) != nullptr;
    const auto kind = isText ? plat::render::ShaderKind::Text : plat::render::ShaderKind::Sprite;
    auto material = plat::render::Material::Make(kind, full ? "CampfireFullReveal" : "CampfireReveal");
    // Without a program the material goes on without the effect. The tweens run all the same, so
    // the reveal still ends and the input still comes back.
    if (auto program = Program(full, kind)) material->SetCustom(program);
    // Both kinds start fully hidden. At _Mod 0 the burning edge lies at 1.15, beyond the
    // viewport's top at 1 even with the wobble of at most 0.035; at _Mod 1 it lies at -0.15, below
    // the bottom.
    if (full)
        material->SetFloat("_Mod", 0.0f);
    else {
        material->SetFloat("_Reveal", 0.0f);
        material->SetFloat("_RevealFade", 0.3f);
    }
    return material;
}

// Each reveal material is made on first use and kept, one set per component, so its uniforms
// belong to this graphic alone. A reused one still holds the end values of its last reveal, which
// is why the animations set them back to zero right after changing the mode.
void CampfireContentMaterials::SetMode(Mode mode) {
    mode_ = mode;
    if (!graphic) return;
    switch (mode) {
        case Mode::FullReveal:
            if (!fullReveal_) fullReveal_ = Make(true);
            graphic->SetMaterial(fullReveal_);
            break;
        case Mode::SubsequentReveal:
            if (!reveal_) reveal_ = Make(false);
            graphic->SetMaterial(reveal_);
            break;
        case Mode::Normal:
            graphic->SetMaterial(own_);
            break;
    }
}

// Writes to whatever material the graphic has at the moment, so the mode has to be set before the
// values.
void CampfireContentMaterials::SetFloat(const std::string& name, float value) {
    if (!graphic) return;
    const auto& material = graphic->Material();
    if (material && material->HasProperty(name)) material->SetFloat(name, value);
}

// A missing clip or one of zero length falls back to the duration set on firstRevealEase, so the
// reveal keeps a usable length without sound.
float CampfireAnimations::FirstRevealTime() const {
    plat::AudioClipPtr clip = firstRevealAudio ? firstRevealAudio->Clip() : nullptr;
    if (clip && clip->Length() > 0.0f) return clip->Length();
    return firstRevealEase.duration;
}

void CampfireAnimations::SetMode(CampfireContentMaterials::Mode mode) {
    for (auto& materials : contentMaterials)
        if (materials) materials->SetMode(mode);
}

void CampfireAnimations::SetFloat(const std::string& name, float value) {
    for (auto& materials : contentMaterials)
        if (materials) materials->SetFloat(name, value);
}

// Runs the continuation at once for a later page, or when there is no group or no fade time.
// Otherwise the group is made transparent straight away and the continuation waits for the fade to
// end, so callers can't count on it having run when this returns.
void CampfireAnimations::AfterShowContent(bool firstPageAfterOpen, std::function<void()> then) {
    if (!firstPageAfterOpen || !showContentGroup || showContentEffect.duration <= 0.0f) {
        then();
        return;
    }
    showContentGroup->SetAlpha(0.0f);
    // Bound to this GameObject, whose tweens CampfireDialog::Reveal cancels before it starts
    // another page.
    showContentEffect
        .Value(
            GameObject(), this,
            [group = showContentGroup](float alpha) {
                if (group) group->SetAlpha(alpha);
            },
            0.0f, 1.0f)
        .OnComplete(this, [then] { then(); });
}

// The callback waits for RevealDone here, so the input stays off for the content's fade-in and the
// whole first reveal. A new call replaces the callback of the one before.
void CampfireAnimations::AnimateFirstTimeReveal(bool firstPageAfterOpen, std::function<void()> onComplete) {
    onComplete_ = std::move(onComplete);
    revealing_ = true;
    // The mode comes first because SetFloat reaches only the material in use. The zero hides the
    // text during the content's fade-in too.
    SetMode(CampfireContentMaterials::Mode::FullReveal);
    SetFloat("_Mod", 0.0f);
    AfterShowContent(firstPageAfterOpen, [this] {
        const float length = FirstRevealTime();
        if (AudioPlayer && firstRevealAudio && firstRevealAudio->Clip())
            AudioPlayer->Play(firstRevealAudio->Clip(), "Sfx", 0.0f).SetVolume(firstRevealAudioVolume);
        // The bar waits until the text is complete. With a sound of 4 seconds it starts to fade in
        // at 4 and is fully visible at 6.
        if (scrollBarCg) {
            kestrel::util::Tween fade(kestrel::util::EaseType::linear, length * 0.5f);
            fade.delay = length;
            fade.AlphaCanvas(*scrollBarCg, 1.0f);
        }
        // Only the easing comes from the settings; the duration is the sound's length, so the text
        // and the sound end together.
        kestrel::util::Tween mod(firstRevealEase.easing, length);
        mod.Value(
               GameObject(), this, [this](float t) { SetFloat("_Mod", t); }, 0.0f, 1.0f)
            .OnComplete(this, [this] { RevealDone(); });
    });
}

// The callback runs as the wipe starts and again from RevealDone, so it has to bear being called
// twice. The one from CampfireDialog::Reveal only turns the input on, which can be repeated.
void CampfireAnimations::AnimateReveal(bool firstPageAfterOpen, std::function<void()> onComplete) {
    onComplete_ = std::move(onComplete);
    revealing_ = true;
    SetMode(CampfireContentMaterials::Mode::SubsequentReveal);
    SetFloat("_Reveal", 0.0f);
    SetFloat("_RevealFade", 0.3f);
    AfterShowContent(firstPageAfterOpen, [this] {
        // A page read before gives the input back as its reveal starts.
        if (onComplete_) onComplete_();
        // With subsequentRevealTime at 0.6 the bar starts to fade in at 0.6 seconds and is done at
        // 0.9.
        if (scrollBarCg) {
            kestrel::util::Tween fade(kestrel::util::EaseType::linear, subsequentRevealTime * 0.5f);
            fade.delay = subsequentRevealTime;
            fade.AlphaCanvas(*scrollBarCg, 1.0f);
        }
        kestrel::util::Tween reveal(subsequentRevealEase.easing, subsequentRevealTime);
        reveal
            .Value(
                GameObject(), this,
                [this](float t) {
                    // An easing that overshoots could pass 1, and the fade width below would turn
                    // negative.
                    t = std::clamp(t, 0.0f, 1.0f);
                    SetFloat("_Reveal", t);
                    // The soft edge narrows as it moves down. At t = 0.5 the width is 0.15 and the
                    // edge lies at 1 - 0.5 * 1.15 = 0.425, so the text is full above 0.575 and
                    // hidden below 0.425.
                    SetFloat("_RevealFade", 0.3f * (1.0f - t));
                },
                0.0f, 1.0f)
            .OnComplete(this, [this] { RevealDone(); });
    });
}

void CampfireAnimations::RevealDone() {
    revealing_ = false;
    SetMode(CampfireContentMaterials::Mode::Normal);
    // Moved out and cleared before the call, so a callback that starts another reveal can store
    // its own without losing it here.
    std::function<void()> done = std::move(onComplete_);
    onComplete_ = nullptr;
    if (done) done();
}

void CampfireAnimations::LateUpdate() {
    // Held at the top while the page is written in.
    if (revealing_ && scrollRect) ScrollToTop(*scrollRect);
}

void CampfireWind::OnEnable() {
    // Target and current force start equal, so the flames lean steadily one way until the first
    // idleTime has run out.
    currentForce_ = kestrel::util::GlobalRandom().Range(-amplitude, amplitude);
    targetForce_ = currentForce_;
    delayLeft_ = idleTime;
    Apply();
}

void CampfireWind::Update() {
    // Unscaled time keeps the wind moving while the game's time scale is zero.
    const float dt = plat::Engine::Current().Time().UnscaledDeltaTime();
    delayLeft_ -= dt;
    // A new target is drawn on time even if the old one was not reached. With the defaults the
    // force moves at most 20 in 2 seconds, while going from -20 to 20 would take 4.
    if (delayLeft_ <= 0.0f) {
        targetForce_ = kestrel::util::GlobalRandom().Range(-amplitude, amplitude);
        delayLeft_ = idleTime;
    }
    if (std::abs(currentForce_ - targetForce_) < 1e-3f) return;
    const float step = changePerSecond * dt;
    // The clamp limits the change to changePerSecond and lands exactly on the target instead of
    // swinging past it.
    currentForce_ += std::clamp(targetForce_ - currentForce_, -step, step);
    Apply();
}

void CampfireWind::Apply() {
    // Only x is written, so the systems keep their own vertical and depth forces.
    for (auto& system : systems)
        if (system) system->forceOverLifetime.x = currentForce_;
}

// --- The dialog ----------------------------------------------------------------------------------------------------

void CampfireDialog::Awake() {
    DirectOpenDialog::Awake();
    // The listeners only pass the clicks on as events; the mediator decides what they do.
    if (previousButton) previousButton->onClick.AddListener(this, [this] { OnPreviousClicked.Dispatch(); });
    if (nextButton) nextButton->onClick.AddListener(this, [this] { OnNextClicked.Dispatch(); });
    if (diaryBookmark) diaryBookmark->onClick.AddListener(this, [this] { OnStoryBookmarkClicked.Dispatch(); });
    if (notesBookmark) notesBookmark->onClick.AddListener(this, [this] { OnNotesBookmarkClicked.Dispatch(); });
    if (closeButton) closeButton->onClick.AddListener(this, [this] { OnCloseClicked.Dispatch(); });
    if (swipeDetector) swipeDetector->onSwipe.AddListener(this, &CampfireDialog::OnSwipe);
}

void CampfireDialog::OnSwipe(UISwipeDetector::Direction direction) {
    // Disabling the buttons doesn't hold back a swipe, so the flag is checked here.
    if (!inputEnabled_) return;
    // Every direction other than Left goes back. The page range isn't checked here; OnPrevious and
    // OnNext in the mediator stop at the ends.
    if (direction == UISwipeDetector::Direction::Left)
        OnNextClicked.Dispatch();
    else
        OnPreviousClicked.Dispatch();
}

void CampfireDialog::DoDirectOpen(CampfireDialogArgs args) {
    // Kept for the mediator, whose OnPreOpen reads them through Args().
    args_ = args;
    // Behind a masked opening the fire shows once the transition has closed over the map.
    if (background) background->GameObject().SetActive(!settings.useMaskedTransition);
    if (!AudioPlayer) return;
    // An earlier loop is stopped before its handle is overwritten, since afterwards nothing here
    // could stop it.
    backgroundLoopHandle_.Stop(0.0f);
    if (backgroundLoop && backgroundLoop->Clip()) {
        backgroundLoopHandle_ = AudioPlayer->PlayOnLoop(backgroundLoop->Clip(), "Sfx", audioFadeTime, 0.0f);
        backgroundLoopHandle_.SetMaxVolume(backgroundLoopVolume);
    }
    // A fade left from the last closing would write the same volume as the one started next.
    plat::Tweens().Cancel(this);
    kestrel::util::Tween fade(kestrel::util::EaseType::linear, audioFadeTime);
    // The values are decibels from the normal volume. With the defaults the music passes -6 after
    // 0.25 seconds and rests at -12 from 0.5.
    fade.Value(
        GameObject(), this, [this](float v) { AudioPlayer->SetVolumeRelativeToNormal("Music", v); }, 0.0f,
        musicVolumeChange);
}

void CampfireDialog::OnMaskedTransitionClosed() {
    if (background) background->GameObject().SetActive(true);
}

void CampfireDialog::CleanUpAudio() {
    // The next page set places the bookmarks at once instead of sliding them.
    firstContentSetAfterEnable_ = true;
    if (!AudioPlayer) return;
    backgroundLoopHandle_.Stop(audioFadeTime);
    // Read before the cancel, so closing during the opening fade goes on from where the music is,
    // such as -6, without a jump.
    const float from = AudioPlayer->GetCurrentVolumeRelativeToNormal("Music");
    plat::Tweens().Cancel(this);
    // Back to normal also when the reader closes as a scene goes: the music is the next scene's too.
    AudioPlayer->SetVolumeRelativeToNormal("Music", from);
    kestrel::util::Tween fade(kestrel::util::EaseType::linear, audioFadeTime);
    // If the dialog is destroyed in mid-fade, the music goes to normal at once. That callback
    // holds the player itself, because AudioPlayer is a member of the dialog being destroyed.
    fade.Value(
            GameObject(), this, [this](float v) { AudioPlayer->SetVolumeRelativeToNormal("Music", v); }, from, 0.0f)
        .OnOwnerDestroyed(this, [player = AudioPlayer.Get()] { player->SetVolumeRelativeToNormal("Music", 0.0f); });
}

const std::string& CampfireDialog::ProcessText(bool isStory, int index, const std::string& text,
                                               const CampfireColorSet& colors) {
    // The key holds neither the text nor the colours, so a page keeps the result of its first
    // processing as long as this dialog lives. The returned reference stays valid through later
    // insertions, since a std::map doesn't move its entries.
    auto key = std::make_pair(isStory, index);
    if (auto found = textCache_.find(key); found != textCache_.end()) return found->second;
    std::string processed;
    try {
        processed = ApplyTextHighlights(text, colors.highlight);
    } catch (const std::exception& error) {
        kestrel::debug::Log::Error(std::string("Applying text highlights failed: ") + error.what());
        // The plain text is cached too, so a page that failed is shown without highlights and not
        // tried again.
        processed = text;
    }
    return textCache_[key] = std::move(processed);
}

void CampfireDialog::SetContent(const std::string& title, const std::string& text, int number, int count, bool isStory,
                                int index) {
    const CampfireColorSet& colors = isStory ? storyColors : noteColors;
    // Kept for SetInput, which works out the paging buttons again each time the input changes. The
    // number counts from 1.
    number_ = number;
    count_ = count;
    if (storyTitle) {
        storyTitle->SetColour(colors.title);
        storyTitle->SetText(fmt::format("{}. {}", number, title));
    }
    if (storyText) {
        storyText->SetColour(colors.body);
        storyText->SetText(ProcessText(isStory, index, text, colors));
    }
    if (pageIdText) {
        pageIdText->SetColour(colors.pageNumbers);
        pageIdText->SetText(fmt::format("{}/{}", number, count));
    }
    // Hidden until the reveal fades the bar in behind the finished text.
    if (scrollBarCg) scrollBarCg->SetAlpha(0.0f);
    if (scrollRect) ScrollToTop(*scrollRect);
    if (previousButton) previousButton->SetInteractable(number > 1);
    if (nextButton) nextButton->SetInteractable(number < count);
    // Has to come before the flag is cleared: MoveBookmarks reads it to tell the first page after
    // opening from a later one.
    MoveBookmarks(isStory);
    firstContentSetAfterEnable_ = false;
}

void CampfireDialog::MoveBookmarks(bool isStory) {
    if (!diaryBookmark || !notesBookmark) return;
    auto* diary = dynamic_cast<plat::RectTransform*>(&diaryBookmark->GameObject().Transform());
    auto* notes = dynamic_cast<plat::RectTransform*>(&notesBookmark->GameObject().Transform());
    if (!diary || !notes) return;
    // Measured once, before any bookmark is raised, and used for both. With a normal height of 100
    // and the default offset the selected one goes to 130; measured again there, it would climb to
    // 160.
    if (!bookmarkMeasured_) {
        bookmarkNormalPos_ = diary->AnchoredPosition().y;
        bookmarkMeasured_ = true;
    }
    auto place = [this](plat::RectTransform& mark, const plat::Ref<plat::RectTransform>& icon, bool selected) {
        const glm::vec2 at{mark.AnchoredPosition().x, bookmarkNormalPos_ + (selected ? bookmarkSelectPos : 0.0f)};
        const glm::vec3 scale(selected ? bookmarkIconScale : 1.0f);
        // Ends a slide still running from a quick switch, which would pull against the new
        // position.
        plat::Tweens().Cancel(&mark.GameObject());
        if (icon) plat::Tweens().Cancel(&icon->GameObject());
        if (firstContentSetAfterEnable_ || bookmarkTween.duration <= 0.0f) {
            mark.SetAnchoredPosition(at);
            if (icon) icon->SetLocalScale(scale);
            return;
        }
        // The slide starts from where the bookmark is now, so an interrupted one turns round
        // without a jump.
        const glm::vec2 from = mark.AnchoredPosition();
        plat::Ref<plat::RectTransform> target(&mark);
        bookmarkTween.Value(
            mark.GameObject(), this,
            [target, from, at](float t) { target->SetAnchoredPosition(from + (at - from) * t); }, 0.0f, 1.0f);
        if (icon) bookmarkTween.Scale(icon->GameObject(), scale, 1);
    };
    // Both are placed on every page, so exactly one of them is raised.
    place(*diary, diaryIcon, isStory);
    place(*notes, notesIcon, !isStory);
}

void CampfireDialog::SetInput(bool enabled) {
    inputEnabled_ = enabled;
    if (closeButton) closeButton->SetInteractable(enabled);
    // Turning the input on doesn't override the page range: on page 5 of 5 the next button stays
    // off.
    if (previousButton) previousButton->SetInteractable(enabled && number_ > 1);
    if (nextButton) nextButton->SetInteractable(enabled && number_ < count_);
}

void CampfireDialog::Reveal(bool firstPageAfterOpen, bool firstTime) {
    if (scrollRect) ScrollToTop(*scrollRect);
    // A page read before gives the input back while its wipe still runs, so another page can
    // arrive in the middle. The old tweens have to go before new ones drive the same values.
    if (animations) plat::Tweens().Cancel(&animations->GameObject());
    SetInput(false);
    // Without animations nothing would call back, so the input returns here.
    if (!animations) {
        SetInput(true);
        return;
    }
    // The reference is checked when called, as the callback may run after the dialog has gone.
    auto enable = [self = plat::Ref<CampfireDialog>(this)] {
        if (self) self->SetInput(true);
    };
    if (firstTime)
        animations->AnimateFirstTimeReveal(firstPageAfterOpen, enable);
    else
        animations->AnimateReveal(firstPageAfterOpen, enable);
}

const std::string& CampfireDialog::PageNumberText() const {
    // Static, so that the returned reference outlives the call.
    static const std::string empty;
    return pageIdText ? pageIdText->Content() : empty;
}

// --- The mediator --------------------------------------------------------------------------------------------------

void CampfireDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    plat::Ref<ILocalDeviceData> device = LocalDeviceData ? LocalDeviceData.Get() : nullptr;
    // The callback holds this mediator, which owns the handler and so outlives it.
    story_ = std::make_unique<StoryContentHandler>(JournalService.Get(), device, [this] { LoadEndFlow(); });
    notes_ = std::make_unique<NoteContentHandler>(JournalService.Get(), device);
    View()->OnPreviousClicked.AddListener(this, &CampfireDialogMediator::OnPrevious);
    View()->OnNextClicked.AddListener(this, &CampfireDialogMediator::OnNext);
    View()->OnStoryBookmarkClicked.AddListener(this, &CampfireDialogMediator::OnStoryBookmark);
    View()->OnNotesBookmarkClicked.AddListener(this, &CampfireDialogMediator::OnNotesBookmark);
    View()->OnCloseClicked.AddListener(this, &CampfireDialogMediator::CloseReader);
}

plat::Ref<plat::Promise<>> CampfireDialogMediator::OnPreOpen(bool reshow) {
    firstPageAfterOpen_ = true;
    const CampfireDialogArgs& args = View()->Args();
    isStory_ = args.isStory;
    // The cast gives both branches a common type; the two handler pointers have none of their own.
    current_ = isStory_ ? static_cast<ICampfireContentHandler*>(story_.get()) : notes_.get();
    SetPage(args.index);
    return DialogMediator::OnPreOpen(reshow);
}

void CampfireDialogMediator::SetPage(int index) {
    if (!current_) return;
    closeResult_ = current_ == story_.get() ? kDiary : kNotes;
    // With MaxIndex 4, index 9 becomes 4 and -1 becomes 0. Zero is applied last, so the index is
    // never negative.
    currentIndex_ = std::max(0, std::min(index, current_->MaxIndex()));
    // Read before MarkAsRead below; asked afterwards, each page would count as read and the
    // first-time reveal would never play.
    const bool read = current_->IsRead(currentIndex_);
    View()->SetContent(current_->GetTitle(currentIndex_), current_->GetBody(currentIndex_), currentIndex_ + 1,
                       current_->MaxIndex() + 1, isStory_, currentIndex_);
    View()->Reveal(firstPageAfterOpen_, !read);
    // Only the first page after opening waits for the content's fade-in.
    firstPageAfterOpen_ = false;
    if (!read) current_->MarkAsRead(currentIndex_);
    current_->SetLastViewed(currentIndex_);
}

void CampfireDialogMediator::OnPrevious() {
    if (current_ && currentIndex_ > 0) SetPage(currentIndex_ - 1);
}

void CampfireDialogMediator::OnNext() {
    // The range is tested first because OpenNext can start the end of the story and must not be
    // asked about a page not yet found.
    if (current_ && currentIndex_ < current_->MaxIndex() && current_->OpenNext(currentIndex_ + 1))
        SetPage(currentIndex_ + 1);
}

void CampfireDialogMediator::OnStoryBookmark() {
    if (!isStory_) SwitchTo(true);
}

void CampfireDialogMediator::OnNotesBookmark() {
    if (isStory_) SwitchTo(false);
}

void CampfireDialogMediator::SwitchTo(bool story) {
    // SetInput leaves the bookmarks clickable, so a click during a reveal is turned away here.
    if (!View()->InputEnabled()) return;
    isStory_ = story;
    current_ = story ? static_cast<ICampfireContentHandler*>(story_.get()) : notes_.get();
    SetPage(std::max(0, current_->LastViewed()));
}

void CampfireDialogMediator::CloseReader() {
    // The back button comes through here as well. During a first reveal the reader can't be
    // closed, since the input is still off.
    if (IsClosing() || !View()->InputEnabled()) return;
    View()->CleanUpAudio();
    Close(closeResult_);
}

void CampfireDialogMediator::LoadEndFlow() {
    // Leaving for the end scene doesn't go through CloseReader, so the fire and the music have to
    // be faded from here.
    View()->CleanUpAudio();
    if (LevelLoader) LevelLoader->Load(EndFlowScene, false);
}

}  // namespace Harrowdel
