/*
 * Fills and drives the journal dialog and the button that opens it. Before the dialog opens, its
 * mediator clears the tabs, reads titles and states from the journal service, hands them to the
 * two tabs as rows and then picks the tab to show. The clearing has to come first, because the
 * first one destroys whatever the lists contain. A click on a row returns to the mediator as the
 * entry's index, which opens the reader or loads the end scene. Tabs are addressed by index
 * throughout, 0 for the diary and 1 for the notes.
 */
#include "game/quests/journal/journal_dialog.h"

#include <algorithm>

#include "game/localization/lang.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_ENUM(JournalDialogTabType, None, Diary, Notes);
PLAT_RECORD(JournalColorSet, banner, frame, fill);
PLAT_REGISTER(JournalButton, kestrel::engine::EngineComponent, button, hudNotification, collectedText);
PLAT_REGISTER(StoryPageComponent, kestrel::engine::EngineComponent, titleLabel, button, unreadIndicator, iconLocked,
              iconUnlocked, shineRoot, shine);
PLAT_REGISTER(NoteComponent, kestrel::engine::EngineComponent, titleLabel, button, unreadIndicator, shineRoot, shine);
PLAT_REGISTER(JournalDialogTab, kestrel::engine::EngineComponent, scrollRect, listScrollTime, listScrollEase);
PLAT_REGISTER(DiaryTab, JournalDialogTab, storyPagePrefab);
PLAT_REGISTER(NotesTab, JournalDialogTab, notePrefab);
PLAT_REGISTER(JournalDialog, Dialog, diaryTab, notesTab, tabChangeTween, tabColors, tabButtons);

namespace {
// Seconds before the selected tab's OnSetActive when the tab was placed without a slide; after a
// slide the tween's own duration is used instead.
constexpr float kActivateDelay = 0.3f;
// The results of the reader that OnCampfireClosed compares against to choose a tab.
constexpr const char* kDiary = "Diary";
constexpr const char* kNotes = "Notes";

// Lets optional prefab parts stay unset: a null reference is skipped.
void SetActive(const plat::Ref<plat::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

// --- The button ----------------------------------------------------------------------------------------------------

void JournalButton::SetCollected(int collected, int all) {
    // With 5 and 12 the label reads "5 / 12".
    if (collectedText) collectedText->SetText(std::to_string(collected) + " / " + std::to_string(all));
}

IUnlockableFeature* JournalButton::Unlockable() {
    return GameObject().GetComponentInChildren<UnlockableFeature>().Get();
}

bool JournalButton::BadgeShown() const {
    return hudNotification && hudNotification->NotificationActive();
}

// Without the journal service nothing is hooked up, and the button gets no click handler. The
// handler is added in OnUnlocked alone, so a view without an unlockable feature doesn't get one
// either.
void JournalButtonMediator::OnRegister() {
    ViewMediator::OnRegister();
    if (!JournalService) return;
    JournalService->OnStoriesChanged().AddListener(this, &JournalButtonMediator::Refresh);
    JournalService->OnNotesChanged().AddListener(this, &JournalButtonMediator::Refresh);
    if (IUnlockableFeature* unlockable = View()->Unlockable()) {
        unlockable->OnUnlocked().AddListener(this, &JournalButtonMediator::OnUnlocked);
        // A feature unlocked earlier is handled here directly, without waiting for the event.
        if (unlockable->Unlocked()) OnUnlocked();
    }
    Refresh();
}

void JournalButtonMediator::OnDestroy() {
    // The service's events were given this mediator as their listener, so they have to let go of
    // it before it is destroyed.
    if (JournalService) {
        JournalService->OnStoriesChanged().RemoveListenersOf(this);
        JournalService->OnNotesChanged().RemoveListenersOf(this);
    }
    ViewMediator::OnDestroy();
}

void JournalButtonMediator::OnUnlocked() {
    if (!View() || !View()->button) return;
    // Clearing first keeps one click at one call of Open, even if this runs twice. It also drops
    // whatever other listeners were on the button.
    View()->button->onClick.RemoveAllListeners();
    View()->button->onClick.AddListener(this, &JournalButtonMediator::Open);
    Refresh();
}

// Runs on registration, on unlocking, on changes of stories or notes and after the dialog has
// finished, so the badge and the count follow the service.
void JournalButtonMediator::Refresh() {
    if (!View() || !JournalService) return;
    if (View()->hudNotification)
        View()->hudNotification->Notify(JournalService->HasUnreadStoryPages() || JournalService->HasUnreadNotes());
    // The last found page is an index from zero, so one is added to make it a count: index 4 shows
    // as 5.
    View()->SetCollected(JournalService->LastFoundStoryPage() + 1, JournalService->StoryPageCount());
}

void JournalButtonMediator::Open() {
    if (!JournalDialog || !View()) return;
    // Stays off until the dialog's promise finishes, so a second click can't open the journal
    // again meanwhile.
    if (View()->button) View()->button->SetInteractable(false);
    JournalDialogTabType tab = View()->ForcedTab.value_or(JournalDialogTabType::None);
    // A forced tab counts for one opening. The next one passes None again, which leaves the choice
    // to the dialog's mediator.
    View()->ForcedTab.reset();
    JournalDialog->DirectOpen(tab)->Finally(this, [this] {
        // The button's view may be gone by the time the dialog ends, so it is checked again.
        if (!View()) return;
        if (View()->button) View()->button->SetInteractable(true);
        Refresh();
    });
}

// --- The entries ---------------------------------------------------------------------------------------------------

void StoryPageComponent::Awake() {
    // One listener is added for the row's whole life. It reads callback and Id at the moment of
    // the click, so Setup can give a reused row another entry without adding a second listener.
    if (button)
        button->onClick.AddListener(this, [this] {
            if (callback) callback(Id);
        });
}

void StoryPageComponent::Setup(const std::string& title, bool locked, bool read, int id,
                               std::function<void(int)> onClick) {
    GameObject().SetName(title);
    if (titleLabel) titleLabel->SetText(title);
    // The flags are stored before the indicators are set below, because ShowsUnread reads them.
    IsLocked = locked;
    IsRead = read;
    Id = id;
    callback = std::move(onClick);
    if (button) button->SetInteractable(!locked);
    SetActive(iconUnlocked, !locked);
    SetActive(iconLocked, locked);
    SetActive(unreadIndicator, ShowsUnread());
    SetActive(shineRoot, ShowsUnread());
    // The shine starts switched off; OnSetActive turns it on once the tab has arrived, and just
    // where shineRoot is active.
    SetActive(shine, false);
}

bool StoryPageComponent::ShowsUnread() const {
    // A locked page doesn't count as unread, so the scroll and the shine go to the page that can
    // be read next.
    return !IsLocked && !IsRead;
}

// Works as in StoryPageComponent: the listener is added once, and the entry it reports is whatever
// the last Setup stored.
void NoteComponent::Awake() {
    if (button)
        button->onClick.AddListener(this, [this] {
            if (callback) callback(Id);
        });
}

// Notes have no locked state, so the button's interactable state is left alone and the read flag
// decides the indicators.
void NoteComponent::Setup(const std::string& title, bool read, int id, std::function<void(int)> onClick) {
    GameObject().SetName(title);
    if (titleLabel) titleLabel->SetText(title);
    IsRead = read;
    Id = id;
    callback = std::move(onClick);
    SetActive(unreadIndicator, !read);
    SetActive(shineRoot, !read);
    SetActive(shine, false);
}

bool NoteComponent::ShowsUnread() const {
    return !IsRead;
}

// --- The tabs ------------------------------------------------------------------------------------------------------

plat::RectTransform* JournalDialogTab::ListContent() const {
    // Null without a scroll rect; callers have to handle that.
    return scrollRect ? scrollRect->Content() : nullptr;
}

plat::Ref<plat::GameObject> JournalDialogTab::MakeEntry(kestrel::io::PrefabHandle<>& prefab) {
    // Loads when the handle names a prefab that isn't loaded yet, so the rows after the first
    // share one load. The handle's address is kept for unloading, so the handle must stay where it
    // is until OnDestroy.
    if (!prefab.Loaded() && ResourceManager && !prefab.Empty()) {
        ResourceManager->LoadPrefab(prefab);
        loaded_.push_back(&prefab);
    }
    plat::RectTransform* content = ListContent();
    // Without a scroll rect the row is placed under the tab's own transform.
    return prefab.Get(true, content ? static_cast<plat::Transform*>(content) : &GameObject().Transform());
}

void JournalDialogTab::OnDestroy() {
    // Unloads just what MakeEntry loaded. A prefab that was already loaded when first used isn't
    // in the list and is left alone.
    if (ResourceManager)
        for (auto* prefab : loaded_)
            if (prefab->Loaded()) ResourceManager->Unload(*prefab);
    loaded_.clear();
    EngineComponent::OnDestroy();
}

void JournalDialogTab::Clear(bool firstClear) {
    // The first time the template's own rows go; later the rows in use are kept for the next filling.
    if (!firstClear) return;
    // Goes from the last child to the first, since each immediate destruction shortens the child
    // list; counting upwards would skip rows.
    if (plat::RectTransform* content = ListContent())
        for (int i = content->ChildCount() - 1; i >= 0; --i) content->Child(i).GameObject().DestroyImmediate();
}

void JournalDialogTab::OnOpen() {
    if (!scrollRect) return;
    // Ends a scroll still running from an earlier opening, which would otherwise move the list
    // away from the top again.
    plat::Tweens().Cancel(&GameObject());
    ScrollToTop(*scrollRect);
    // Once the list has been laid out with its new entries.
    plat::Tweens().DelayedCall(GameObject(), 0.0f, this, [this] { ScrollToFirstUnread(); });
}

void JournalDialogTab::ScrollToFirstUnread() {
    if (!scrollRect) return;
    auto views = Views();
    // The size serves as "none found", as no valid index can equal it.
    std::size_t first = views.size();
    for (std::size_t i = 0; i < views.size(); ++i)
        if (IsUnread(i)) {
            first = i;
            break;
        }
    plat::RectTransform* content = ListContent();
    if (first == views.size() || !content || !views[first]) return;
    // The offset that puts the entry in the middle of the view, as far as the list can scroll.
    plat::RectTransform& viewport = scrollRect->Viewport();
    // How far the content can move: 1000 high in a view of 400 leaves 600. A list that fits
    // entirely has nothing to scroll and stays at the top.
    const float scrollable = content->Rect().height - viewport.Rect().height;
    if (scrollable <= 0.0f) return;
    // The entry's middle below the list's top, which the content's pivot marks.
    const glm::vec3 local = content->InverseTransformPoint(views[first]->Transform().Position());
    // Local y grows upwards, so an entry below the top has a negative y and the sign is turned.
    const float fromTop = -local.y;
    // With a view of 400 and 600 to scroll, an entry 500 below the top gives 500 - 200 = 300. One
    // at 100 would give -100 and is held at 0; one at 950 would give 750 and is held at 600.
    const float to = std::clamp(fromTop - viewport.Rect().height * 0.5f, 0.0f, scrollable);
    kestrel::util::Tween scroll(listScrollEase.easing, listScrollTime);
    plat::Ref<plat::RectTransform> list(content);
    // Starts from 0 because OnOpen has just put the list at the top. A positive anchored y moves
    // the content up, which brings lower entries into view.
    scroll.Value(GameObject(), this, [list](float y) { list->SetAnchoredPosition({0.0f, y}); }, 0.0f, to);
}

void JournalDialogTab::OnSetActive() {
    auto views = Views();
    for (std::size_t i = 0; i < views.size(); ++i) {
        plat::Ref<plat::GameObject> root = ShineRoot(i);
        plat::Ref<plat::GameObject> shine = Shine(i);
        // shineRoot is active for unread rows alone, so read and locked ones don't shine.
        if (root && root->ActiveSelf() && shine) shine->SetActive(true);
    }
}

void DiaryTab::Clear(bool firstClear) {
    JournalDialogTab::Clear(firstClear);
    // The base call has destroyed the rows, so the references to them go as well. On later clears
    // they stay, and SetStories reuses them.
    if (firstClear) instances.clear();
}

// Turns the entries into rows, reusing the ones already there before making new ones. States Read,
// Found, Found, NotFound give three rows: one open and read, one open and unread, one locked.
void DiaryTab::SetStories(const std::vector<Entry>& entries, std::function<void(int)> onClick) {
    std::vector<plat::Ref<StoryPageComponent>> used;
    bool earlierUnread = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        // Stops at the first page not found instead of skipping it, so there are no gaps and a
        // row's position equals its page index.
        if (entry.state == JournalEntryState::NotFound) break;
        plat::Ref<StoryPageComponent> view;
        if (used.size() < instances.size()) view = instances[used.size()];
        if (!view) {
            plat::Ref<plat::GameObject> made = MakeEntry(storyPagePrefab);
            view = made ? made->GetComponent<StoryPageComponent>() : nullptr;
        }
        // No row could be made, for instance because the prefab lacks the component; the list ends
        // here with the rows it has.
        if (!view) break;
        view->Setup(entry.title, earlierUnread, entry.state == JournalEntryState::Read, static_cast<int>(i), onClick);
        view->GameObject().SetActive(true);
        used.push_back(view);
        // Set after this entry's own Setup, so the first unread page stays open and the lock
        // begins with the next one.
        if (entry.state == JournalEntryState::Found) earlierUnread = true;
    }
    // With five rows from before and three entries now, rows 3 and 4 are hidden. The list then
    // keeps the shown rows alone, so the scroll and the shine don't meet hidden ones.
    for (std::size_t i = used.size(); i < instances.size(); ++i)
        if (instances[i]) instances[i]->GameObject().SetActive(false);
    instances = std::move(used);
}

std::vector<plat::Ref<plat::GameObject>> DiaryTab::Views() const {
    std::vector<plat::Ref<plat::GameObject>> views;
    // A lost row stays in the result as null, so that positions here match the indices IsUnread,
    // Shine and ShineRoot take.
    for (auto& view : instances) views.push_back(view ? plat::Ref<plat::GameObject>(&view->GameObject()) : nullptr);
    return views;
}

bool DiaryTab::IsUnread(std::size_t index) const {
    return index < instances.size() && instances[index] && instances[index]->ShowsUnread();
}

plat::Ref<plat::GameObject> DiaryTab::Shine(std::size_t index) const {
    return index < instances.size() && instances[index] ? instances[index]->shine : nullptr;
}

plat::Ref<plat::GameObject> DiaryTab::ShineRoot(std::size_t index) const {
    return index < instances.size() && instances[index] ? instances[index]->shineRoot : nullptr;
}

void NotesTab::Clear(bool firstClear) {
    JournalDialogTab::Clear(firstClear);
    if (firstClear) instances.clear();
}

// Fills rows as SetStories does, but without locking or stopping early: each note gets a row, read
// or not. The id passed on is the entry's position.
void NotesTab::SetNotes(const std::vector<Entry>& entries, std::function<void(int)> onClick) {
    std::vector<plat::Ref<NoteComponent>> used;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        plat::Ref<NoteComponent> view;
        if (used.size() < instances.size()) view = instances[used.size()];
        if (!view) {
            plat::Ref<plat::GameObject> made = MakeEntry(notePrefab);
            view = made ? made->GetComponent<NoteComponent>() : nullptr;
        }
        if (!view) break;
        view->Setup(entries[i].title, entries[i].isRead, static_cast<int>(i), onClick);
        view->GameObject().SetActive(true);
        used.push_back(view);
    }
    for (std::size_t i = used.size(); i < instances.size(); ++i)
        if (instances[i]) instances[i]->GameObject().SetActive(false);
    instances = std::move(used);
}

std::vector<plat::Ref<plat::GameObject>> NotesTab::Views() const {
    std::vector<plat::Ref<plat::GameObject>> views;
    for (auto& view : instances) views.push_back(view ? plat::Ref<plat::GameObject>(&view->GameObject()) : nullptr);
    return views;
}

bool NotesTab::IsUnread(std::size_t index) const {
    return index < instances.size() && instances[index] && instances[index]->ShowsUnread();
}

plat::Ref<plat::GameObject> NotesTab::Shine(std::size_t index) const {
    return index < instances.size() && instances[index] ? instances[index]->shine : nullptr;
}

plat::Ref<plat::GameObject> NotesTab::ShineRoot(std::size_t index) const {
    return index < instances.size() && instances[index] ? instances[index]->shineRoot : nullptr;
}

// --- The dialog ----------------------------------------------------------------------------------------------------

void JournalDialog::Awake() {
    DirectOpenDialog::Awake();
    // Both lists are filled in step, so one index fits either. Diary 0 and notes 1, as used for
    // badges, default tab and reader results, relies on both tabs being set.
    tabs_.clear();
    tabRefs_.clear();
    if (diaryTab) {
        tabs_.push_back(diaryTab.Get());
        tabRefs_.push_back(plat::Ref<JournalDialogTab>(diaryTab.Get()));
    }
    if (notesTab) {
        tabs_.push_back(notesTab.Get());
        tabRefs_.push_back(plat::Ref<JournalDialogTab>(notesTab.Get()));
    }
    if (!tabButtons) return;
    tabButtons->ClearNotifications();
    tabButtons->TabClicked().AddListener(this, [this](int index) { SetActiveTab(index, false); });
}

void JournalDialog::DoDirectOpen(JournalDialogTabType tab) {
    // The next SetActiveTab places the tab at once instead of sliding and then resets this, so it
    // covers one change. DefaultTab is read in OnPreOpen.
    setTabInstantly_ = true;
    DefaultTab = tab;
}

void JournalDialog::ClearTabs() {
    // The first call passes true to each tab and later ones false; the flag is set after the loop
    // so that both tabs get the same value.
    for (IJournalDialogTab* tab : tabs_) tab->Clear(!cleared_);
    cleared_ = true;
}

void JournalDialog::UpdateTabBadges(bool diaryUnread, bool notesUnread) {
    if (!tabButtons) return;
    // Badges are rebuilt from nothing, so repeated calls don't add up and a tab that has been read
    // loses its badge.
    tabButtons->ClearNotifications();
    if (diaryUnread) tabButtons->AddNotification(0);
    if (notesUnread) tabButtons->AddNotification(1);
}

void JournalDialog::ApplyColors(const JournalColorSet& colors) {
    DialogBase* frame = FrameBase();
    if (!frame) return;
    if (frame->banner) frame->banner->SetColour(colors.banner);
    if (frame->frame) frame->frame->SetColour(colors.frame);
    if (frame->fill) frame->fill->SetColour(colors.fill);
}

// Moves the tabs so that the chosen one stands at x 0, then updates buttons, title and colours to
// match. An index outside the tab list changes nothing, not even the pending instant flag.
void JournalDialog::SetActiveTab(int index, bool forceInstant) {
    if (index < 0 || index >= static_cast<int>(tabRefs_.size())) return;
    const bool instant = forceInstant || setTabInstantly_;
    currentTab_ = index;
    const float distance = tabRefs_.size() > 1 && tabRefs_[0] && tabRefs_[1]
                               ? tabRefs_[1]->GameObject().Transform().LocalPosition().x -
                                     tabRefs_[0]->GameObject().Transform().LocalPosition().x
                               : 0.0f;
    // The tabs keep their spacing; at first the diary stands at the origin.
    const float spacing = std::abs(distance) > 1.0f ? std::abs(distance) : 0.0f;
    for (std::size_t i = 0; i < tabRefs_.size(); ++i) {
        const plat::Ref<JournalDialogTab>& tab = tabRefs_[i];
        if (!tab) continue;
        // A slide still running is stopped first, so two tweens don't pull the same tab to
        // different places.
        plat::Tweens().Cancel(&tab->GameObject());
        glm::vec3 at = tab->GameObject().Transform().LocalPosition();
        // With a spacing of 1000, index 0 puts the diary at 0 and the notes at 1000; index 1 puts
        // them at -1000 and 0. The y and z stay as they were.
        at.x = spacing * static_cast<float>(static_cast<int>(i) - index);
        if (instant || tabChangeTween.duration <= 0.0f)
            tab->GameObject().Transform().SetLocalPosition(at);
        else
            tabChangeTween.MoveLocal(tab->GameObject(), at);
    }
    plat::Ref<JournalDialogTab> selected = tabRefs_[static_cast<std::size_t>(index)];
    const float delay = instant ? kActivateDelay : tabChangeTween.duration;
    // Tied to the dialog's object and not the tab's, so cancelling a tab's tweens doesn't drop the
    // call. The shine thus starts when the slide is over.
    plat::Tweens().DelayedCall(GameObject(), delay, this, [selected] {
        if (selected) selected->OnSetActive();
    });
    if (tabButtons) tabButtons->Select(index, instant);
    if (Lang) SetTitle(Lang->Get(tabs_[static_cast<std::size_t>(index)]->TitleKey()));
    // A tab without its own colour set leaves the frame as it is.
    if (static_cast<std::size_t>(index) < tabColors.size()) {
        const JournalColorSet to = tabColors[static_cast<std::size_t>(index)];
        if (instant || tabChangeTween.duration <= 0.0f) {
            ApplyColors(to);
        } else {
            const JournalColorSet from = currentColors_;
            kestrel::util::Tween blend(kestrel::util::EaseType::linear, tabChangeTween.duration);
            blend.Value(
                GameObject(), this,
                [this, from, to](float t) {
                    // Each channel goes from the old to the new value in a straight line: from 1.0
                    // to 0.2, a t of 0.25 gives 0.8.
                    ApplyColors({from.banner + (to.banner - from.banner) * t, from.frame + (to.frame - from.frame) * t,
                                 from.fill + (to.fill - from.fill) * t});
                },
                0.0f, 1.0f);
        }
        // Kept as the starting point for the next blend.
        currentColors_ = to;
    }
    setTabInstantly_ = false;
}

// --- The mediator --------------------------------------------------------------------------------------------------

void JournalDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
}

plat::Ref<plat::Promise<>> JournalDialogMediator::OnPreOpen(bool reshow) {
    JournalDialog& view = *View();
    // Has to run before the rows are made: on the first opening it destroys all children of the
    // lists.
    view.ClearTabs();
    firstTime_ = false;
    std::vector<DiaryTab::Entry> stories;
    // Runs over the available pages, which are counted apart from StoryPageCount, the total used
    // in OnStoryClicked.
    for (int i = 0; i < JournalService->AvailableStoryPageCount(); ++i)
        stories.push_back({JournalService->GetStoryPageTitle(i), JournalService->GetStoryPageState(i)});
    if (view.diaryTab) view.diaryTab->SetStories(stories, [this](int index) { OnStoryClicked(index); });
    std::vector<NotesTab::Entry> notes;
    for (int i = 0; i < JournalNoteCount; ++i) {
        // A note's row index is its JournalNoteType value, so a click gives back the type as a
        // number.
        auto type = static_cast<JournalNoteType>(i);
        notes.push_back({JournalService->GetNoteTitle(type), JournalService->IsNoteRead(type)});
    }
    if (view.notesTab) view.notesTab->SetNotes(notes, [this](int index) { OnNoteClicked(index); });

    const bool storiesUnread = JournalService->HasUnreadStoryPages();
    const bool notesUnread = JournalService->HasUnreadNotes();
    int tab = 0;
    // A dialog shown again keeps its tab. Otherwise a requested tab wins, and without a request
    // the notes open first just when they have something unread and the diary has not: both unread
    // gives 0, notes alone gives 1.
    if (reshow && view.CurrentTab() >= 0) {
        tab = view.CurrentTab();
    } else if (view.DefaultTab == JournalDialogTabType::Notes) {
        tab = 1;
    } else if (view.DefaultTab == JournalDialogTabType::None) {
        tab = !storiesUnread && notesUnread ? 1 : 0;
    }
    // Comes after the rows are filled, since the shine that follows works on them. False still
    // means no slide if DoDirectOpen has set its flag.
    view.SetActiveTab(tab, false);
    view.UpdateTabBadges(storiesUnread, notesUnread);
    return DialogMediator::OnPreOpen(reshow);
}

void JournalDialogMediator::OnOpen() {
    DialogMediator::OnOpen();
    // Both tabs are scrolled, not just the visible one, so the other is already in place when the
    // player switches to it.
    for (IJournalDialogTab* tab : View()->Tabs()) tab->OnOpen();
    if (auto group = View()->CanvasGroup()) group->SetInteractable(true);
}

void JournalDialogMediator::OnStoryClicked(int index) {
    // With 10 pages, index 9 takes this way and the reader isn't opened. Without a level loader
    // the click does nothing.
    if (index >= JournalService->StoryPageCount() - 1) {
        // The story's last page is the end of the story itself, which marks it read.
        if (LevelLoader) LevelLoader->Load(EndFlowScene, false);
        return;
    }
    if (!CampfireDialog) return;
    // The flag tells the reader that the index is a story page; notes pass false. When the reader
    // finishes, its result may switch the tab.
    CampfireDialog->DirectOpen({index, true})->Then(this, [this](const std::string& result) {
        OnCampfireClosed(result);
    });
}

void JournalDialogMediator::OnNoteClicked(int index) {
    if (!CampfireDialog) return;
    CampfireDialog->DirectOpen({index, false})->Then(this, [this](const std::string& result) {
        OnCampfireClosed(result);
    });
}

void JournalDialogMediator::OnCampfireClosed(const std::string& result) {
    // Forced to be instant, so the journal doesn't slide after the reader closes. Any other result
    // leaves the tab as it is.
    if (result == kDiary)
        View()->SetActiveTab(0, true);
    else if (result == kNotes)
        View()->SetActiveTab(1, true);
}

}  // namespace Harrowdel
