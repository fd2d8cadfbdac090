/*
 * Runs the help, glossary and tutorial dialogs on one shared panel with a text page, a page
 * counter, navigation buttons and a column of link buttons. The base class turns control commands
 * into Back, Prev, Next and Select. The dialogs answer these by changing a few index members and
 * calling ShowView, which sets up the panel again from that state. CreateControls runs from base
 * to derived, and the last class resets its indices before the first ShowView. The pictures and
 * drawables are members of the dialogs, so the destructors must take down the window and the
 * object list before those members go.
 */
#include "ui/dialog/HelpDlg.h"

#include <algorithm>
#include <cstring>

#include "ui/dialog/StaticTexts.h"
#include "ui/message/MessageText.h"

IMPLEMENT_DYNAMIC(CHelpBaseDlg, CVornDlg)
IMPLEMENT_DYNAMIC(CHelpDlg, CHelpBaseDlg)
IMPLEMENT_DYNAMIC(CHelpListDlg, CHelpBaseDlg)
IMPLEMENT_DYNAMIC(CHelpWordDlg, CHelpListDlg)
IMPLEMENT_DYNAMIC(CHelpTutorialDlg, CHelpListDlg)

namespace {

constexpr DWORD kButton = kCtlPushButton;
constexpr int kTextFont = 1;
constexpr int kNavigationRow = 0;
constexpr int kColumnRow = 1;
constexpr SIZE kNavigationSize {64, 40};
constexpr LONG kPanelDepth = 1;
constexpr LONG kBlankDepth = 2;
constexpr LONG kTitleDepth = 3;
constexpr LONG kCounterDepth = 4;
constexpr POINT kCounterAt {367, 501};
constexpr SIZE kCounterSize {56, 32};
constexpr POINT kHeaderAt {300, 149};
constexpr int kHeaderCharWidth = 12;
constexpr int kHeaderExtra = 88;
constexpr DWORD kBlankColour = 0x80101010u;
constexpr DWORD kSheetColour = 0x80808080u;
constexpr int kTitleCharWidth = 16;

// The column of the help (beside its text) and of the lists (before theirs),
// in dialog coordinates.
constexpr POINT kHelpColumn {336, 118};
constexpr POINT kListColumn {40, 116};

// The controls of the two templates, the help's (with the glossary label)
// and the lists'; the column stands beside the help's text and before the
// lists' text. Answers their number.
int BuildHelpControls(DialogControl* out, bool help)
{
    // The count is 7 plus kHelpLinkSlots for the help and one less for the lists, which have no
    // glossary label; the caller's array must hold that many. The text box is entered at 0, 0
    // because the constructor places it afterwards with PlaceHelpTextBox.
    int n = 0;
    out[n++] = MakeGameControl(
        kKindText + 1, 0, CHelpBaseDlg::kTextBox, 0, 0, CHelpBaseDlg::kTextBoxSize.cx, CHelpBaseDlg::kTextBoxSize.cy);
    if (help)
        out[n++] = MakeGameControl(kKindText + 1, 0, CHelpBaseDlg::kGlossaryLabel, 344, 89, 88, 16, "進入用語辭典");
    const int navigation = kKindPartsButton + kNavigationRow;
    out[n++] = MakeGameControl(navigation, kButton, CHelpBaseDlg::kBack, 87, 412, 64, 40, "返回");
    out[n++] = MakeGameControl(navigation, kButton, CHelpBaseDlg::kPrev, 23, 372, 64, 40, "上頁");
    out[n++] = MakeGameControl(navigation, kButton, CHelpBaseDlg::kNext, 151, 372, 64, 40, "下頁");
    const POINT column = help ? kHelpColumn : kListColumn;
    for (int i = 0; i < kHelpLinkSlots; ++i)
        out[n++] = MakeGameControl(kKindPartsButton + kColumnRow, kButton,
            static_cast<DWORD>(CHelpBaseDlg::kFirstLink + i), column.x, column.y + CHelpBaseDlg::kLinkPitch * i,
            CHelpBaseDlg::kLinkSize.cx, CHelpBaseDlg::kLinkSize.cy, "");
    out[n++] = MakeGameControl(kKindTextButton + 1, kButton, CHelpBaseDlg::kClose, 316, 458, 112, 48, kTextClose);
    out[n++] = MakeSystemButtonControl(0, CHelpBaseDlg::kCloseBox, 428, 9, CHelpBaseDlg::kCloseBoxPicture);
    return n;
}

// The heads of the two templates; each dialog fills in its own controls.
DialogTemplate g_helpHead {
    static_cast<DWORD>(CHelpBaseDlg::kTemplateId), "", WS_POPUP, 0, 0, 0, nullptr, CHelpBaseDlg::kArea};

// Shows or hides an object that is no control (a hidden object keeps its
// depth complemented).
void SetObjectShown(CVisualObject* object, bool shown)
{
    // Depth 3 becomes -4 when hidden, and complementing -4 gives 3 again. The comparison lets the
    // flip happen only when the state really changes; a second flip in a row would undo the first.
    if (object && (object->m_z < 0) == shown)
        object->SetZ(~object->m_z);
}

int TextLength(LPCSTR text)
{
    // Counts bytes, so a character stored in two bytes counts twice in the header's width.
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

} // namespace

// The shared panel.

CHelpBaseDlg::CHelpBaseDlg(bool help, LPCSTR header)
    : CVornDlg(&g_helpHead)
    , m_header(header)
{
    // The shared head carries no controls, so each dialog attaches its own array. That array is a
    // member and lives as long as the dialog.
    m_head.controlCount = static_cast<DWORD>(BuildHelpControls(m_controls, help));
    m_head.controls = m_controls;
    PlaceHelpTextBox(m_head, help ? kHelpPageOrigin : kGlossaryPageOrigin);
}

CHelpBaseDlg::~CHelpBaseDlg()
{
    // The drawables are members: the window and the objects go first.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

// Hands out pointers to members, which the dialog keeps owning. The navigation lookup needs kBack,
// kPrev and kNext to be consecutive ids in that order, as does the loop in CreateControls.
CDIB* CHelpBaseDlg::GetControlPicture(int id)
{
    if (id >= kFirstLink && id < kFirstLink + kHelpLinkSlots)
        return &m_buttons[id - kFirstLink];
    switch (id) {
    case kTextBox:
        return &m_textBox;
    case kGlossaryLabel:
        return &m_label;
    case kBack:
    case kPrev:
    case kNext:
        return &m_navigation[id - kBack];
    case kClose:
        return &m_close;
    case kCloseBox:
        return &m_closeBox;
    default:
        return nullptr;
    }
}

int CHelpBaseDlg::CreateControls()
{
    CVornDlg::CreateControls();
    m_panel.AddBackground(*this, kArea);
    // The captions are read back from the control table, so the texts are written down only once,
    // in BuildHelpControls.
    for (int i = 0; i < 3; ++i) {
        const DialogControl* entry = FindControlEntry(kBack + i);
        m_navigation[i].SetupFromTable(
            entry ? entry->caption : "", kNavigationSize.cx, kNavigationSize.cy, kNavigationColour, kNavigationRow);
    }
    SetupCancelButton(m_close);
    m_counterPlate.CreateStyled(kCounterSize.cx, kCounterSize.cy, 0);
    AddVisualObject(&m_counterPlate, kCounterAt.x, kCounterAt.y, kCounterDepth, 0);
    // Empty for now: this call fixes size, colour and font, and ShowCounter later changes just the
    // text.
    m_counter.SetText("", kCounterSize.cx, kCounterSize.cy, kTextColour, kTextFont, kAlignTextCentre);
    AddVisualObject(&m_counter, kCounterAt.x, kCounterAt.y, kCounterDepth, 0);
    // The header's width follows its text: "HELP" gives 12 * 4 + 88 = 136 pixels.
    m_panel.AddHeader(*this, m_header, kHeaderCharWidth * TextLength(m_header) + kHeaderExtra, kHeaderAt);
    return 1;
}

BOOL CHelpBaseDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the control's id. Ids in the link range become a zero-based column index
    // before Select sees them.
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    if (id >= kFirstLink && id < kFirstLink + kHelpLinkSlots) {
        Select(id - kFirstLink);
        return TRUE;
    }
    switch (id) {
    case kBack:
        Back();
        return TRUE;
    case kPrev:
        Prev();
        return TRUE;
    case kNext:
        Next();
        return TRUE;
    case kClose:
    case kCloseBox:
        OnCancel();
        return TRUE;
    default:
        return CVornDlg::OnCommand(wParam, lParam);
    }
}

// Opens a group of changes that EndView closes. A ShowView must not return between the two, or the
// update lock would stay held.
void CHelpBaseDlg::BeginView()
{
    LockUpdate();
}

void CHelpBaseDlg::EndView()
{
    // Invalidated while still locked, so that the whole view is marked before updates are allowed
    // again.
    InvalidateAll();
    UnlockUpdate();
}

void CHelpBaseDlg::ShowPageMessage(int message)
{
    // A negative message leaves the page empty, which the lists use while nothing is chosen.
    // Otherwise the markup is converted first and the result is then padded to kHelpPageLines.
    m_pageText.Empty();
    if (message >= 0) {
        CString converted;
        ConvertHelpMarkup(converted, GetMessageText(static_cast<DWORD>(message)));
        PadLines(m_pageText, converted, kHelpPageLines);
    }
    m_textBox.SetText(m_pageText, kTextBoxSize.cx, kTextBoxSize.cy, kTextColour, kTextFont, kAlignTextLeft);
}

// Takes a page number starting at 1, while the dialogs count from 0: m_page 0 of 3 pages is passed
// as 1 and shows "1/3".
void CHelpBaseDlg::ShowCounter(int page, int count)
{
    m_counterText.Format("%d/%d", page, count);
    m_counter.ChangeText(m_counterText, kAlignTextCentre);
}

void CHelpBaseDlg::ShowButton(int index, int message, int colour, bool selected)
{
    // The help and the glossary loop over their whole link count without a limit of their own, so
    // this check is what keeps surplus entries out of the arrays.
    if (index < 0 || index >= kHelpLinkSlots)
        return;
    m_buttonTitles[index] = message >= 0 ? GetMessageText(static_cast<DWORD>(message)) : "";
    m_buttons[index].SetupFromTable(m_buttonTitles[index], kLinkSize.cx, kLinkSize.cy, colour, kColumnRow);
    const int id = kFirstLink + index;
    // The slots are reused from view to view, so visibility, enabling and the check mark are all
    // set anew; otherwise a slot could keep the state of the entry it showed before.
    ShowControl(id);
    EnableControl(id, TRUE);
    if (selected)
        CheckControl(id);
    else
        UncheckControl(id);
}

void CHelpBaseDlg::HideButton(int index)
{
    if (index < 0 || index >= kHelpLinkSlots)
        return;
    // The stored title goes too, so GetButtonTitle answers an empty text for a hidden button.
    m_buttonTitles[index].Empty();
    UncheckControl(kFirstLink + index);
    HideControl(kFirstLink + index);
}

void CHelpBaseDlg::HideButtonsFrom(int index)
{
    // Callers pass their entry count as the first slot to hide. A count at or above kHelpLinkSlots
    // hides nothing.
    for (int i = std::max(index, 0); i < kHelpLinkSlots; ++i)
        HideButton(i);
}

const CString& CHelpBaseDlg::GetButtonTitle(int index) const
{
    // Static because a reference is returned: it must still exist after the call when the index is
    // out of range.
    static const CString empty;
    return index >= 0 && index < kHelpLinkSlots ? m_buttonTitles[index] : empty;
}

BOOL CHelpBaseDlg::IsButtonShown(int index)
{
    return index >= 0 && index < kHelpLinkSlots && IsControlShown(kFirstLink + index);
}

BOOL CHelpBaseDlg::IsButtonSelected(int index)
{
    return index >= 0 && index < kHelpLinkSlots && IsControlChecked(kFirstLink + index);
}

// The help.

CHelpDlg::CHelpDlg(int topic)
    : CHelpBaseDlg(true, "HELP")
    , m_topic(topic)
{
}

// Repeats the base's teardown on purpose. This class's title, sheet and backgrounds are destroyed
// before the base destructor runs, so the window and the object list must let go of them here.
// When the base repeats the steps, the list is already empty.
CHelpDlg::~CHelpDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

int CHelpDlg::DoModal()
{
    // An unknown topic ends as a cancel before a window is created, so the later code can index by
    // m_topic.
    if (m_topic < 0 || m_topic >= kHelpTopicCount)
        return IDCANCEL;
    return CHelpBaseDlg::DoModal();
}

int CHelpDlg::CreateControls()
{
    CHelpBaseDlg::CreateControls();
    // The object is kept because the title is no control: ShowTitle hides and shows it through its
    // depth. It must be set before ShowView runs below.
    m_pTitleObject = AddVisualObject(&m_title, kTitleAt.x, kTitleAt.y, kTitleDepth, 0);
    m_sheet.Set(288, 264, CVornPlateCtrl::kRaised, kSheetColour, kNoPicture);
    AddVisualObject(&m_sheet, 300, 229, kPanelDepth, 0);
    // The background lies 8 pixels inside the sheet on every side: 300 + 8 = 308, 229 + 8 = 237,
    // 288 - 16 = 272 and 264 - 16 = 248.
    m_textBack.SetBlank(272, 248, kBlankColour);
    AddVisualObject(&m_textBack, 308, 237, kBlankDepth, 0);
    m_linkBack.SetBlank(120, 288, kBlankColour);
    AddVisualObject(&m_linkBack, 604, 205, kBlankDepth, 0);
    m_page = 0;
    m_link = -1;
    ShowView();
    return 1;
}

void CHelpDlg::OnDestroy()
{
    CHelpBaseDlg::OnDestroy();
    // The objects went with the window.
    m_pTitleObject = nullptr;
}

// Reads the sign of the depth that SetObjectShown flips. Without a window the pointer is null and
// the answer is FALSE.
BOOL CHelpDlg::IsTitleShown() const
{
    return m_pTitleObject && m_pTitleObject->m_z >= 0;
}

void CHelpDlg::ShowTitle(int message)
{
    m_titleText = message >= 0 ? GetMessageText(static_cast<DWORD>(message)) : "";
    // Without a text the object is hidden and the old picture is left alone, so no empty title is
    // built.
    if (m_titleText.IsEmpty()) {
        SetObjectShown(m_pTitleObject, false);
        return;
    }
    // One character width is added to the text's length: a length of 6 gives 16 * 7 = 112 pixels.
    m_title.Create(m_titleText, kTitleCharWidth * (m_titleText.GetLength() + 1), kTitleHeight, kTextColour, 0);
    SetObjectShown(m_pTitleObject, true);
}

void CHelpDlg::ShowView()
{
    BeginView();
    const short* terms = nullptr;
    const int links = GetHelpPageLinks(m_topic, m_page, &terms);
    // m_link is an index into the links of the current page, with -1 for the page itself. An index
    // out of range or a missing term falls back to the page, and m_link is then reset so that
    // Prev, Next and Select work again.
    const HelpTerm* term = m_link >= 0 && m_link < links ? GetHelpTerm(terms[m_link]) : nullptr;
    if (!term) {
        m_link = -1;
        const int pages = GetHelpPageCount(m_topic);
        ShowTitle(GetHelpTopicTitle(m_topic));
        ShowCounter(m_page + 1, pages);
        // With three pages, page 0 enables only kNext, page 1 both and page 2 only kPrev.
        EnableControl(kPrev, m_page > 0);
        EnableControl(kNext, m_page + 1 < pages);
        EnableControl(kBack, FALSE);
        ShowPageMessage(GetHelpPageMessage(m_topic, m_page));
        for (int i = 0; i < links; ++i) {
            const HelpTerm* linked = GetHelpTerm(terms[i]);
            ShowButton(i, linked ? linked->title : -1, kLinkColour, false);
        }
        HideButtonsFrom(links);
    } else {
        ShowTitle(term->title);
        // A term is a single page without links, so Back is the one way on from here. m_page stays
        // untouched meanwhile.
        ShowCounter(1, 1);
        ShowPageMessage(term->text);
        EnableControl(kPrev, FALSE);
        EnableControl(kNext, FALSE);
        EnableControl(kBack, TRUE);
        HideButtonsFrom(0);
    }
    EndView();
}

void CHelpDlg::Back()
{
    if (m_link < 0)
        return;
    // m_page was kept while the term was open, so the reader returns to the page the link was on.
    m_link = -1;
    ShowView();
}

void CHelpDlg::Prev()
{
    // Repeats the condition under which the button is disabled, so a call from elsewhere cannot
    // move the page either.
    if (m_link >= 0 || m_page <= 0)
        return;
    --m_page;
    ShowView();
}

void CHelpDlg::Next()
{
    if (m_link >= 0 || m_page + 1 >= GetHelpPageCount(m_topic))
        return;
    ++m_page;
    ShowView();
}

void CHelpDlg::Select(int index)
{
    // The null pointer asks for the number of links alone. While a term is open the column is
    // hidden and a selection is ignored.
    if (m_link >= 0 || index < 0 || index >= GetHelpPageLinks(m_topic, m_page, nullptr))
        return;
    m_link = index;
    ShowView();
}

void RunHelpDialog(int topic)
{
    CHelpDlg help(topic);
    help.DoModal();
}

// The lists.

CHelpListDlg::CHelpListDlg(LPCSTR header)
    : CHelpBaseDlg(false, header)
{
}

// The sheet and the two backgrounds are members of this class, so they too must leave the object
// list before the base destructor runs.
CHelpListDlg::~CHelpListDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

int CHelpListDlg::CreateControls()
{
    CHelpBaseDlg::CreateControls();
    m_sheet.Set(424, 264, CVornPlateCtrl::kRaised, kSheetColour, kNoPicture);
    // The sheet spans x 300 to 724. The list background takes 308 to 428 and the text background
    // 444 to 716, which leaves 8 pixels at both edges and 16 between them.
    AddVisualObject(&m_sheet, 300, 229, kPanelDepth, 0);
    m_textBack.SetBlank(272, 248, kBlankColour);
    AddVisualObject(&m_textBack, 444, 237, kBlankDepth, 0);
    m_listBack.SetBlank(120, 248, kBlankColour);
    AddVisualObject(&m_listBack, 308, 237, kBlankDepth, 0);
    return 1;
}

// The top level of both lists: nothing is chosen yet, so the page is empty, the navigation is off
// and the counter reads 1/1.
void CHelpListDlg::ShowCategories(const int* titles, int count)
{
    ShowPageMessage(-1);
    EnableControl(kBack, FALSE);
    EnableControl(kPrev, FALSE);
    EnableControl(kNext, FALSE);
    ShowCounter(1, 1);
    for (int i = 0; i < count && i < kHelpLinkSlots; ++i)
        ShowButton(i, titles[i], kListColour, false);
    HideButtonsFrom(count);
}

// The glossary.

CHelpWordDlg::CHelpWordDlg(int category)
    : CHelpListDlg("用語辭典")
    , m_category(category >= 0 && category < kGlossaryCategoryCount ? category : -1)
{
}

CHelpWordDlg::~CHelpWordDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

int CHelpWordDlg::CreateControls()
{
    CHelpListDlg::CreateControls();
    // m_category is not reset, so a category given to the constructor opens at once, while -1
    // opens the list of categories.
    m_group = 0;
    m_term = -1;
    ShowView();
    return 1;
}

void CHelpWordDlg::ShowView()
{
    BeginView();
    if (m_category < 0) {
        int titles[kGlossaryCategoryCount];
        for (int i = 0; i < kGlossaryCategoryCount; ++i)
            titles[i] = GetGlossaryTitle(i);
        ShowCategories(titles, kGlossaryCategoryCount);
    } else {
        const short* terms = nullptr;
        const int count = GetGlossaryGroupTerms(m_category, m_group, &terms);
        const int groups = GetGlossaryGroupCount(m_category);
        // m_term counts within the current group. Without a valid choice the page stays empty, but
        // the group's terms are still listed.
        const HelpTerm* selected = m_term >= 0 && m_term < count ? GetHelpTerm(terms[m_term]) : nullptr;
        ShowPageMessage(selected ? selected->text : -1);
        EnableControl(kPrev, m_group > 0);
        EnableControl(kNext, m_group + 1 < groups);
        EnableControl(kBack, TRUE);
        ShowCounter(m_group + 1, groups);
        for (int i = 0; i < count; ++i) {
            const HelpTerm* term = GetHelpTerm(terms[i]);
            // The chosen term gets both its own colour and the check mark; ShowButton clears the
            // mark on the others.
            const bool chosen = i == m_term;
            ShowButton(i, term ? term->title : -1, chosen ? kSelectedColour : kListColour, chosen);
        }
        HideButtonsFrom(count);
    }
    EndView();
}

void CHelpWordDlg::Back()
{
    if (m_category < 0)
        return;
    // Leads straight to the categories, even from an open term. The group and term keep old
    // values, which does no harm because Select resets both with the next category.
    m_category = -1;
    ShowView();
}

void CHelpWordDlg::Prev()
{
    if (m_category < 0 || m_group <= 0)
        return;
    --m_group;
    // The term index belongs to the group just left; kept, it would open whichever term has the
    // same position in the new group.
    m_term = -1;
    ShowView();
}

void CHelpWordDlg::Next()
{
    if (m_category < 0 || m_group + 1 >= GetGlossaryGroupCount(m_category))
        return;
    ++m_group;
    m_term = -1;
    ShowView();
}

void CHelpWordDlg::Select(int index)
{
    // The same buttons serve two levels: without a category the index picks one, otherwise it
    // picks a term of the current group.
    if (m_category < 0) {
        if (index < 0 || index >= kGlossaryCategoryCount)
            return;
        m_category = index;
        m_group = 0;
        m_term = -1;
    } else {
        if (index < 0 || index >= GetGlossaryGroupTerms(m_category, m_group, nullptr))
            return;
        m_term = index;
    }
    ShowView();
}

// The tutorial.

CHelpTutorialDlg::CHelpTutorialDlg(int category)
    : CHelpListDlg("遊戲教學")
    , m_category(category >= 0 && category < kTutorialCategoryCount ? category : -1)
{
}

CHelpTutorialDlg::~CHelpTutorialDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

int CHelpTutorialDlg::CreateControls()
{
    CHelpListDlg::CreateControls();
    // As in the glossary, the category from the constructor is kept and only the position inside
    // it starts afresh.
    m_topic = -1;
    m_page = 0;
    ShowView();
    return 1;
}

void CHelpTutorialDlg::ShowView()
{
    BeginView();
    const TutorialCategory* category = GetTutorialCategory(m_category);
    if (!category) {
        int titles[kTutorialCategoryCount];
        for (int i = 0; i < kTutorialCategoryCount; ++i)
            titles[i] = kTutorialCategories[i].title;
        ShowCategories(titles, kTutorialCategoryCount);
    } else {
        // m_topic counts within the category, while the topics are numbered across all categories:
        // with firstTopic 5, m_topic 2 is topic 7.
        const TutorialTopic* topic = m_topic >= 0 && m_topic < category->topicCount
            ? GetTutorialTopic(category->firstTopic + m_topic)
            : nullptr;
        EnableControl(kBack, TRUE);
        if (!topic) {
            // Clears an index that led to no topic, so that Prev and Next find nothing to turn.
            m_topic = -1;
            ShowPageMessage(-1);
            EnableControl(kPrev, FALSE);
            EnableControl(kNext, FALSE);
            ShowCounter(1, 1);
        } else {
            // A page outside the topic gives -1, which ShowPageMessage shows as an empty page.
            ShowPageMessage(m_page >= 0 && m_page < topic->pageCount ? topic->pages[m_page] : -1);
            EnableControl(kPrev, m_page > 0);
            EnableControl(kNext, m_page + 1 < topic->pageCount);
            ShowCounter(m_page + 1, topic->pageCount);
        }
        for (int i = 0; i < category->topicCount && i < kHelpLinkSlots; ++i) {
            const TutorialTopic* entry = GetTutorialTopic(category->firstTopic + i);
            const bool chosen = i == m_topic;
            ShowButton(i, entry ? entry->title : -1, chosen ? kSelectedColour : kListColour, chosen);
        }
        HideButtonsFrom(category->topicCount);
    }
    EndView();
}

void CHelpTutorialDlg::Back()
{
    if (m_category < 0)
        return;
    // m_page may keep its old value: it is not used without a topic, and choosing one sets it to
    // 0.
    m_category = -1;
    m_topic = -1;
    ShowView();
}

void CHelpTutorialDlg::Prev()
{
    if (m_topic < 0 || m_page <= 0)
        return;
    --m_page;
    ShowView();
}

void CHelpTutorialDlg::Next()
{
    const TutorialCategory* category = GetTutorialCategory(m_category);
    // The topic is looked up again because its page count is the limit; without a category or
    // topic there is nothing to turn.
    const TutorialTopic* topic = category && m_topic >= 0 ? GetTutorialTopic(category->firstTopic + m_topic) : nullptr;
    if (!topic || m_page + 1 >= topic->pageCount)
        return;
    ++m_page;
    ShowView();
}

void CHelpTutorialDlg::Select(int index)
{
    const TutorialCategory* category = GetTutorialCategory(m_category);
    if (!category) {
        if (index < 0 || index >= kTutorialCategoryCount)
            return;
        m_category = index;
        // The old index would otherwise open a topic of the new category unasked.
        m_topic = -1;
    } else {
        if (index < 0 || index >= category->topicCount)
            return;
        m_topic = index;
        // Choosing the topic that is already open therefore returns to its first page.
        m_page = 0;
    }
    ShowView();
}
