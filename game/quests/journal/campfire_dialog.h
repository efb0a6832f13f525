// The campfire reader: one story page or note at a time by a crackling fire, with previous and next buttons,
// swipes, and two bookmarks that switch between the story and the notes. A page read for the first time is written
// in by a reveal as long as its sound; one read before comes in quicker. Reading marks the page read; going on to
// the story's last page loads the end of the story instead of showing it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/engine/audio_player.h"
#include "framework/engine/component.h"
#include "framework/engine/level_loader.h"
#include "framework/engine/pointer_widgets.h"
#include "framework/engine/sound_clip.h"
#include "framework/util/tween_settings.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/player/device_data.h"
#include "game/quests/journal/journal_service.h"
#include "platform/inject/inject.h"
#include "platform/render/material.h"

namespace plat {
class Button;
class CanvasGroup;
class Graphic;
class Image;
class ParticleSystem;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace plat

namespace Harrowdel {

// The scene that closes the story.
inline constexpr const char* EndFlowScene = "EndFlow";

struct CampfireDialogArgs {
    // The page index, or the note's JournalNoteType value.
    int index = 0;
    bool isStory = true;
};

// What the reader shows of one kind: the story's pages or the notes.
class ICampfireContentHandler {
  public:
    virtual ~ICampfireContentHandler() = default;
    virtual int MaxIndex() const = 0;
    virtual int LastViewed() const = 0;
    virtual void SetLastViewed(int index) = 0;
    virtual std::string GetTitle(int index) = 0;
    virtual std::string GetBody(int index) = 0;
    virtual bool IsRead(int index) const = 0;
    virtual void MarkAsRead(int index) = 0;
    // Whether the reader may go on to that page; false when something else takes over.
    virtual bool OpenNext(int index) = 0;
};

class StoryContentHandler : public ICampfireContentHandler {
  public:
    // onLastPage runs in place of showing the story's last page.
    StoryContentHandler(plat::Ref<IJournalService> journal, plat::Ref<ILocalDeviceData> device,
                        std::function<void()> onLastPage);
    int MaxIndex() const override;
    int LastViewed() const override;
    void SetLastViewed(int index) override;
    std::string GetTitle(int index) override;
    std::string GetBody(int index) override;
    bool IsRead(int index) const override;
    void MarkAsRead(int index) override;
    bool OpenNext(int index) override;

  private:
    plat::Ref<IJournalService> journal_;
    plat::Ref<ILocalDeviceData> device_;
    std::function<void()> onLastPage_;
};

class NoteContentHandler : public ICampfireContentHandler {
  public:
    NoteContentHandler(plat::Ref<IJournalService> journal, plat::Ref<ILocalDeviceData> device);
    int MaxIndex() const override { return JournalNoteCount - 1; }
    int LastViewed() const override;
    void SetLastViewed(int index) override;
    std::string GetTitle(int index) override;
    std::string GetBody(int index) override;
    bool IsRead(int index) const override;
    void MarkAsRead(int index) override;
    bool OpenNext(int) override { return true; }

  private:
    plat::Ref<IJournalService> journal_;
    plat::Ref<ILocalDeviceData> device_;
};

// The colours of one kind of content.
struct CampfireColorSet {
    glm::vec4 title{1.0f};
    glm::vec4 body{1.0f};
    glm::vec4 highlight{1.0f};
    glm::vec4 pageNumbers{1.0f};
};

// A text's highlights in its colours: line breaks doubled, "#000000" and <b> spans in the highlight colour.
std::string ApplyTextHighlights(const std::string& text, glm::vec4 highlight);
// Stops the list and puts it at its top.
void ScrollToTop(plat::ScrollRect& scroll);

// "#RRGGBB" of a colour, each channel clamped to [0, 1].
std::string HexColor(glm::vec4 colour);

// One graphic that the reveals write in: its full-reveal or reveal material, or its own.
class CampfireContentMaterials : public plat::Component {
  public:
    enum class Mode { FullReveal = 0, SubsequentReveal = 1, Normal = 2 };

    plat::Ref<plat::Graphic> graphic;

    void SetMode(Mode mode);
    // Set only on a material that has the property.
    void SetFloat(const std::string& name, float value);
    Mode CurrentMode() const { return mode_; }

  protected:
    void Awake() override;

  private:
    std::shared_ptr<plat::render::Material> Make(bool full);

    std::shared_ptr<plat::render::Material> fullReveal_;
    std::shared_ptr<plat::render::Material> reveal_;
    // The graphic's own material, which it draws with outside the reveals.
    std::shared_ptr<plat::render::Material> own_;
    Mode mode_ = Mode::Normal;
};

// The reveals of a page: the first one is as long as its sound, a later one takes subsequentRevealTime.
class CampfireAnimations : public kestrel::engine::EngineComponent {
  public:
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;

    std::vector<plat::Ref<CampfireContentMaterials>> contentMaterials;
    plat::Ref<plat::ScrollRect> scrollRect;
    plat::Ref<plat::CanvasGroup> scrollBarCg;
    // The content's fade-in when the dialog has just opened; the reveal waits for it.
    kestrel::util::Tween showContentEffect;
    plat::Ref<plat::CanvasGroup> showContentGroup;
    kestrel::util::Tween firstRevealEase;
    std::shared_ptr<kestrel::audio::SoundClip> firstRevealAudio;
    float firstRevealAudioVolume = 1.0f;
    float subsequentRevealTime = 0.6f;
    kestrel::util::Tween subsequentRevealEase;

    virtual void AnimateFirstTimeReveal(bool firstPageAfterOpen, std::function<void()> onComplete);
    virtual void AnimateReveal(bool firstPageAfterOpen, std::function<void()> onComplete);
    // The length of the first reveal: its sound's.
    float FirstRevealTime() const;
    bool Revealing() const { return revealing_; }

  protected:
    void LateUpdate() override;

  private:
    void AfterShowContent(bool firstPageAfterOpen, std::function<void()> then);
    void RevealDone();
    void SetMode(CampfireContentMaterials::Mode mode);
    void SetFloat(const std::string& name, float value);

    std::function<void()> onComplete_;
    bool revealing_ = false;
};

// The wind in the campfire's flames: a sideways force that drifts to a new draw every idleTime seconds.
class CampfireWind : public plat::Component {
  public:
    std::vector<plat::Ref<plat::ParticleSystem>> systems;
    float idleTime = 2.0f;
    float changePerSecond = 10.0f;
    float amplitude = 20.0f;

    float CurrentForce() const { return currentForce_; }

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    void Apply();
    float currentForce_ = 0.0f;
    float targetForce_ = 0.0f;
    float delayLeft_ = 0.0f;
};

class ICampfireDialog : public virtual IDirectOpenDialog<CampfireDialogArgs> {};

class CampfireDialog : public DirectOpenDialog<CampfireDialogArgs>, public ICampfireDialog {
  public:
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;

    plat::Ref<plat::Image> background;
    // The reader's own close, which answers which tab the journal shows next; the frame's stays off.
    plat::Ref<plat::Button> closeButton;
    plat::Ref<plat::ScrollRect> scrollRect;
    plat::Ref<plat::CanvasGroup> scrollBarCg;
    plat::Ref<plat::Text> storyTitle;
    plat::Ref<plat::Text> storyText;
    plat::Ref<plat::Button> previousButton;
    plat::Ref<plat::Button> nextButton;
    plat::Ref<plat::Text> pageIdText;
    plat::Ref<UISwipeDetector> swipeDetector;
    plat::Ref<CampfireAnimations> animations;
    CampfireColorSet storyColors;
    CampfireColorSet noteColors;
    std::shared_ptr<kestrel::audio::SoundClip> backgroundLoop;
    float backgroundLoopVolume = 1.0f;
    // The music's volume while the reader is open, in decibels from its normal volume.
    float musicVolumeChange = -12.0f;
    float audioFadeTime = 0.5f;
    plat::Ref<plat::Button> diaryBookmark;
    plat::Ref<plat::RectTransform> diaryIcon;
    plat::Ref<plat::Button> notesBookmark;
    plat::Ref<plat::RectTransform> notesIcon;
    kestrel::util::Tween bookmarkTween;
    float bookmarkSelectPos = 30.0f;
    float bookmarkIconScale = 1.2f;

    plat::Event<> OnPreviousClicked;
    plat::Event<> OnNextClicked;
    plat::Event<> OnStoryBookmarkClicked;
    plat::Event<> OnNotesBookmarkClicked;
    plat::Event<> OnCloseClicked;

    const CampfireDialogArgs& Args() const { return args_; }
    // Fills the page: title "n. title", the processed body, "n/m", the buttons and bookmarks.
    void SetContent(const std::string& title, const std::string& text, int number, int count, bool isStory, int index);
    // Input stays off until the page's reveal lets it back.
    void Reveal(bool firstPageAfterOpen, bool firstTime);
    bool InputEnabled() const { return inputEnabled_; }
    void CleanUpAudio();
    const std::string& PageNumberText() const;

  protected:
    void Awake() override;
    void DoDirectOpen(CampfireDialogArgs args) override;
    void OnMaskedTransitionClosed() override;

  private:
    void SetInput(bool enabled);
    void MoveBookmarks(bool isStory);
    void OnSwipe(UISwipeDetector::Direction direction);
    const std::string& ProcessText(bool isStory, int index, const std::string& text, const CampfireColorSet& colors);

    CampfireDialogArgs args_;
    kestrel::audio::SoundHandle backgroundLoopHandle_;
    std::map<std::pair<bool, int>, std::string> textCache_;
    float bookmarkNormalPos_ = 0.0f;
    bool bookmarkMeasured_ = false;
    bool firstContentSetAfterEnable_ = true;
    bool inputEnabled_ = true;
    int number_ = 0;
    int count_ = 0;
};

class CampfireDialogMediator : public DialogMediator<CampfireDialog> {
  public:
    plat::Inject<IJournalService> JournalService;
    plat::InjectOptional<ILocalDeviceData> LocalDeviceData;
    plat::InjectOptional<kestrel::engine::IEngineLevelLoader> LevelLoader;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    int CurrentIndex() const { return currentIndex_; }
    bool IsStory() const { return isStory_; }

  protected:
    void OnBackButtonPressed() override { CloseReader(); }

  private:
    void SetPage(int index);
    void OnPrevious();
    void OnNext();
    void OnStoryBookmark();
    void OnNotesBookmark();
    void SwitchTo(bool story);
    void CloseReader();
    void LoadEndFlow();

    std::unique_ptr<StoryContentHandler> story_;
    std::unique_ptr<NoteContentHandler> notes_;
    ICampfireContentHandler* current_ = nullptr;
    std::string closeResult_ = "Diary";
    bool isStory_ = true;
    int currentIndex_ = 0;
    bool firstPageAfterOpen_ = false;
};

class CampfireDialogProxy : public DialogProxyOf<CampfireDialog, CampfireDialogArgs>, public ICampfireDialog {};

}  // namespace Harrowdel
