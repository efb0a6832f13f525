// The journal: the main menu's button, which counts the found story pages and marks anything unread, and its dialog
// of two tabs side by side, the diary of story pages and the notes. An entry opens the campfire reader on it; the
// story's last page plays the end of the story instead. Pages are read in order: past the first unread one the
// diary shows them locked.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/level_loader.h"
#include "framework/engine/view_mediator.h"
#include "framework/io/resource_handle.h"
#include "framework/io/resource_manager.h"
#include "framework/util/tween_settings.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/dialog_tab_buttons.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/meta/core/main_menu.h"
#include "game/quests/journal/campfire_dialog.h"
#include "game/quests/journal/journal_service.h"
#include "platform/inject/inject.h"

namespace plat {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace plat

namespace Harrowdel {

// None leaves the choice of tab to the dialog. The values are one above the tab indices, so they
// must not be used as an index directly.
enum class JournalDialogTabType { None = 0, Diary = 1, Notes = 2 };

// The virtual base lets a class that also inherits the same interface virtually by another route
// hold a single copy of it.
class IJournalDialog : public virtual IDirectOpenDialog<JournalDialogTabType> {};

class IJournalButton {
  public:
    virtual ~IJournalButton() = default;
    virtual plat::Ref<plat::Button> Button() const = 0;
    virtual void ForceNextTab(JournalDialogTabType tab) = 0;
    virtual void SetCollected(int collected, int all) = 0;
};

// Holds the widgets and the forced tab, while JournalButtonMediator decides what they show and
// what a click does.
class JournalButton : public kestrel::engine::EngineComponent, public IJournalButton, public IMainMenuElement {
  public:
    plat::Ref<plat::Button> button;
    plat::Ref<HudNotification> hudNotification;
    plat::Ref<plat::Text> collectedText;
    // Empty unless a tab was forced; the next Open takes the value and empties it again.
    std::optional<JournalDialogTabType> ForcedTab;

    plat::Ref<plat::Button> Button() const override { return button; }
    // Doesn't open anything itself. A second call before the next opening replaces the first.
    void ForceNextTab(JournalDialogTabType tab) override { ForcedTab = tab; }
    void SetCollected(int collected, int all) override;
    IUnlockableFeature* Unlockable() override;
    // False as well when no notification is set.
    bool BadgeShown() const;
};

// Connects the button to the journal service and the dialog. Both are optional, and its methods
// check for them before use.
class JournalButtonMediator : public ViewMediator<JournalButton> {
  public:
    plat::InjectOptional<IJournalDialog> JournalDialog;
    plat::InjectOptional<IJournalService> JournalService;

    void OnRegister() override;
    void Refresh();

  protected:
    void OnDestroy() override;

  private:
    // Makes the button clickable; until then a click has no effect from here.
    void OnUnlocked();
    // Opens the dialog and keeps the button off until it has finished.
    void Open();
};

// One story page of the diary.
class StoryPageComponent : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Text> titleLabel;
    plat::Ref<plat::Button> button;
    plat::Ref<plat::GameObject> unreadIndicator;
    plat::Ref<plat::GameObject> iconLocked;
    plat::Ref<plat::GameObject> iconUnlocked;
    plat::Ref<plat::GameObject> shineRoot;
    plat::Ref<plat::GameObject> shine;

    // Receives Id on a click. It may be empty, in which case the click is ignored.
    std::function<void(int)> callback;
    // The entry's position in the list last given to the tab, and thus the page index.
    int Id = 0;
    bool IsRead = false;
    // Set for a page that comes after an unread one, whether or not the page itself has been read.
    bool IsLocked = false;

    void Setup(const std::string& title, bool locked, bool read, int id, std::function<void(int)> onClick);
    // Valid after Setup; before it the default flags make a row count as unread.
    bool ShowsUnread() const;

  protected:
    void Awake() override;
};

// One note of the notes tab.
class NoteComponent : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Text> titleLabel;
    plat::Ref<plat::Button> button;
    plat::Ref<plat::GameObject> unreadIndicator;
    plat::Ref<plat::GameObject> shineRoot;
    plat::Ref<plat::GameObject> shine;

    std::function<void(int)> callback;
    // The note's position in the list, which the mediator passes on to the reader.
    int Id = 0;
    bool IsRead = false;

    void Setup(const std::string& title, bool read, int id, std::function<void(int)> onClick);
    bool ShowsUnread() const;

  protected:
    void Awake() override;
};

// What the dialog and its mediator need of a tab, whatever its rows are. The calls come in the
// order Clear, filling by the concrete tab, OnOpen, with OnSetActive following each selection
// after a delay.
class IJournalDialogTab {
  public:
    virtual ~IJournalDialogTab() = default;
    // A key for the language lookup, not the text shown; the dialog's title is set from it.
    virtual std::string TitleKey() const = 0;
    // True on the dialog's first clearing alone, when the rows that came with the prefab are to be
    // destroyed.
    virtual void Clear(bool firstClear) = 0;
    virtual void OnOpen() = 0;
    // Called after a delay once the tab has been selected, when its slide is over.
    virtual void OnSetActive() = 0;
};

// A tab's list: scrolls to its first unread entry when the dialog opens, and lets the shown entries shine.
class JournalDialogTab : public kestrel::engine::EngineComponent, public IJournalDialogTab {
  public:
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;

    plat::Ref<plat::ScrollRect> scrollRect;
    // Seconds for the scroll to the first unread entry.
    float listScrollTime = 0.5f;
    // Just its easing is used; the duration comes from listScrollTime.
    kestrel::util::Tween listScrollEase;

    void Clear(bool firstClear) override;
    void OnOpen() override;
    void OnSetActive() override;

  protected:
    // The entry views in use, and for each whether it shows unread.
    virtual std::vector<plat::Ref<plat::GameObject>> Views() const = 0;
    // Takes an index into Views. The implementations answer false for an index out of range or a
    // lost row, and the two shine getters below answer null.
    virtual bool IsUnread(std::size_t index) const = 0;
    virtual plat::Ref<plat::GameObject> Shine(std::size_t index) const = 0;
    virtual plat::Ref<plat::GameObject> ShineRoot(std::size_t index) const = 0;
    plat::RectTransform* ListContent() const;
    void OnDestroy() override;
    void ScrollToFirstUnread();
    // The template of an entry, loaded on first use.
    plat::Ref<plat::GameObject> MakeEntry(kestrel::io::PrefabHandle<>& prefab);
    // Handles this tab loaded itself and has to unload. They point to members of the derived tabs
    // and aren't owned here.
    std::vector<kestrel::io::PrefabHandle<>*> loaded_;
};

// Shows the story pages in order, up to the first that hasn't been found.
class DiaryTab : public JournalDialogTab {
  public:
    struct Entry {
        std::string title;
        JournalEntryState state = JournalEntryState::NotFound;
    };

    kestrel::io::PrefabHandle<> storyPagePrefab;
    // The rows shown now, in page order. They are reused at the next filling, so a row's entry can
    // change while its object stays.
    std::vector<plat::Ref<StoryPageComponent>> instances;

    std::string TitleKey() const override { return "Diary"; }
    void Clear(bool firstClear) override;
    void SetStories(const std::vector<Entry>& entries, std::function<void(int)> onClick);

  protected:
    std::vector<plat::Ref<plat::GameObject>> Views() const override;
    bool IsUnread(std::size_t index) const override;
    plat::Ref<plat::GameObject> Shine(std::size_t index) const override;
    plat::Ref<plat::GameObject> ShineRoot(std::size_t index) const override;
};

// Shows all notes it is given, without the diary's locking.
class NotesTab : public JournalDialogTab {
  public:
    struct Entry {
        std::string title;
        bool isRead = false;
    };

    kestrel::io::PrefabHandle<> notePrefab;
    // The rows shown now, in the order of the entries, kept for reuse like the diary's.
    std::vector<plat::Ref<NoteComponent>> instances;

    std::string TitleKey() const override { return "Notes"; }
    void Clear(bool firstClear) override;
    void SetNotes(const std::vector<Entry>& entries, std::function<void(int)> onClick);

  protected:
    std::vector<plat::Ref<plat::GameObject>> Views() const override;
    bool IsUnread(std::size_t index) const override;
    plat::Ref<plat::GameObject> Shine(std::size_t index) const override;
    plat::Ref<plat::GameObject> ShineRoot(std::size_t index) const override;
};

// The dialog frame's colours for one tab.
struct JournalColorSet {
    // White until set, and so the first blend starts from white if no colours were applied before.
    glm::vec4 banner{1.0f};
    glm::vec4 frame{1.0f};
    glm::vec4 fill{1.0f};
};

// The view: it holds the tabs, places them side by side and colours the frame. What the rows
// contain and which tab comes first is decided by JournalDialogMediator.
class JournalDialog : public DirectOpenDialog<JournalDialogTabType>, public IJournalDialog {
  public:
    plat::InjectOptional<ILang> Lang;

    plat::Ref<DiaryTab> diaryTab;
    plat::Ref<NotesTab> notesTab;
    kestrel::util::Tween tabChangeTween;
    // One set per tab index; it may be shorter than the list of tabs.
    std::vector<JournalColorSet> tabColors;
    plat::Ref<DialogTabButtons> tabButtons;

    // The tab asked for by the last direct opening. It is a wish for OnPreOpen, not the tab shown
    // now.
    JournalDialogTabType DefaultTab = JournalDialogTabType::None;
    // The index of the tab shown, -1 before the first.
    int CurrentTab() const { return currentTab_; }
    const std::vector<IJournalDialogTab*>& Tabs() const { return tabs_; }

    // Slides unless forceInstant is set, a direct opening has just been requested or the tween has
    // no duration.
    void SetActiveTab(int index, bool forceInstant);
    void ClearTabs();
    void UpdateTabBadges(bool diaryUnread, bool notesUnread);

  protected:
    void Awake() override;
    void DoDirectOpen(JournalDialogTabType tab) override;

  private:
    void ApplyColors(const JournalColorSet& colors);

    // Plain pointers to the same tabs as tabRefs_, in the same order. They don't own the tabs,
    // which belong to the scene.
    std::vector<IJournalDialogTab*> tabs_;
    std::vector<plat::Ref<JournalDialogTab>> tabRefs_;
    // The colours of the tab selected last, from which the next blend starts.
    JournalColorSet currentColors_;
    // Makes the next tab change instant, once.
    bool setTabInstantly_ = false;
    bool cleared_ = false;
    int currentTab_ = -1;
};

// Fills the dialog from the journal service before it opens and answers clicks on its entries. The
// service is required and used without a check; the reader and the level loader are optional, and
// without them the clicks that need them do nothing.
class JournalDialogMediator : public DialogMediator<JournalDialog> {
  public:
    plat::Inject<IJournalService> JournalService;
    plat::InjectOptional<ICampfireDialog> CampfireDialog;
    plat::InjectOptional<kestrel::engine::IEngineLevelLoader> LevelLoader;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

  protected:
    void OnOpen() override;
    void OnBackButtonPressed() override { Close(); }

  private:
    // Takes the page index, counted from zero; the last page leads to the end scene instead of the
    // reader.
    void OnStoryClicked(int index);
    void OnNoteClicked(int index);
    // Gets the reader's result text, which names the tab to show, if any.
    void OnCampfireClosed(const std::string& result);

    bool firstTime_ = true;
};

class JournalDialogProxy : public DialogProxyOf<JournalDialog, JournalDialogTabType>, public IJournalDialog {};

}  // namespace Harrowdel
