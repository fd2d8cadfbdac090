// The choice of a trial story: the chapter screen lists the story groups
// (chapters) the player may play, and each chapter's stage screen offers its
// stories on a small flow chart, where a story opens only when the stories
// before it on the chart have been completed (the story-progress bits of the
// settings). The chapters' table is shared by both.
#pragma once

#include "startup/StartupDlg.h"

// One chapter: its stories, pictures, texts and the flow chart's rules.
struct TrialChapter {
    static constexpr int kMaxStories = 8;
    static constexpr int kMaxProgressBits = 10;
    static constexpr int kAlwaysOpen = -1;
    int firstStory;
    int lastStory;
    PictureId picture;
    DWORD description; // message
    LPCSTR virtue;
    LPCSTR name; // the chapter's house or hero
    // Story index i opens with progress bit open[i][0] or open[i][1] (-1
    // for none of a pair; kAlwaysOpen first: always).
    int open[kMaxStories][2];
    int firstProgressBit;
    int progressBitCount;
    // The mark each progress bit draws on the chart, in bit order.
    int markTypes[kMaxProgressBits];
};
constexpr int kTrialChapterCount = 5;
const TrialChapter& GetTrialChapter(int chapter); // 0..4; any other: chapter 0
// The chapter's label: its virtue, then its house or hero in brackets.
CString GetTrialChapterLabel(int chapter);
// Whether the chapter's story index is open by the settings' progress bits.
bool IsTrialStoryOpen(int chapter, int index);

class CSelectTrialStoryDlg : public CStartupDlg {
    DECLARE_DYNAMIC(CSelectTrialStoryDlg)
public:
    static constexpr int kRowCount = 5;
    static constexpr int kFirstRowButton = 1000;
    static constexpr int kBackButton = 1005;
    static constexpr int kBackResult = 5;
    static constexpr int kNoChapter = -1;

    CSelectTrialStoryDlg();
    ~CSelectTrialStoryDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    // A row's button answers its chapter, back 5.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override { Finish(kBackResult); }

    // The chapter of each row (kNoChapter for an empty row), filled when
    // the screen opens.
    int GetRowChapter(int row) const { return m_rowChapters[row]; }
    int GetCurrentRow() const { return m_current; }

protected:
    void OnHover(int id) override;
    // Whether the head of story file n can be read.
    virtual bool CanReadStoryHead(int n);

private:
    void FillRows();
    void ShowRow(int row);

    DialogControl m_controls[kRowCount + 1] = {};
    CVornTextBtn m_rows[kRowCount];
    CVornTextBtn m_back;
    CString m_labels[kRowCount];
    int m_rowChapters[kRowCount] = {kNoChapter, kNoChapter, kNoChapter, kNoChapter, kNoChapter};
    int m_current = 0;
    CSprite m_pictures[kRowCount];
    CVornText m_descriptions[kRowCount];
    CSprite m_plate;
    CSprite m_descriptionPlate;
    CVisualObject* m_pictureObject = nullptr;
    CVisualObject* m_descriptionObject = nullptr;
};

// The stage screen of one chapter; the five chapters' screens differ only
// by the chapter they show.
class CSelectTrialStoryStageDlg : public CStartupDlg {
    DECLARE_DYNAMIC(CSelectTrialStoryStageDlg)
public:
    static constexpr int kStoryButtons = TrialChapter::kMaxStories;
    static constexpr int kFirstStoryButton = 1000;
    static constexpr int kBackButton = 1008;
    // Back, and the story an index outside the chapter stands for.
    static constexpr int kBackResult = 32;
    static constexpr int kNoStory = 32;

    ~CSelectTrialStoryStageDlg() override;

    virtual int FirstStory() const;
    virtual int LastStory() const;
    virtual PictureId ChapterPicture() const;
    virtual bool IsStoryOpen(int index) const;
    int StoryCount() const { return LastStory() - FirstStory() + 1; }
    // FirstStory + index, or kNoStory for an index outside the chapter.
    int StoryOf(int index) const;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    // A story's button answers its story number, back 32.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override { Finish(kBackResult); }

    int GetCurrentIndex() const { return m_current; }
    // The chart's marks shown (their pictures' objects), for the tests.
    int GetMarkCount() const { return m_markCount; }

protected:
    explicit CSelectTrialStoryStageDlg(int chapter);
    void OnHover(int id) override;
    // The chart's marks of the chapter's set progress bits.
    virtual void AddFlowChartMarks();

private:
    void ShowStory(int index);

    int m_chapter = 0;
    DialogControl m_controls[kStoryButtons + 1] = {};
    CVornTextBtn m_stories[kStoryButtons];
    CVornTextBtn m_back;
    CString m_titles[kStoryButtons];
    CVornText m_descriptions[kStoryButtons];
    CVornText m_title;
    int m_current = 0;
    CSprite m_plate;
    CSprite m_descriptionPlate;
    CSprite m_chart;
    CSprite m_chapterPicture;
    CSprite m_marks[TrialChapter::kMaxProgressBits];
    int m_markCount = 0;
    CVisualObject* m_descriptionObject = nullptr;
    CVisualObject* m_titleObject = nullptr;
};

class CSelectTrialStoryStage00Dlg : public CSelectTrialStoryStageDlg {
public:
    CSelectTrialStoryStage00Dlg() : CSelectTrialStoryStageDlg(0) { }
};
class CSelectTrialStoryStage01Dlg : public CSelectTrialStoryStageDlg {
public:
    CSelectTrialStoryStage01Dlg() : CSelectTrialStoryStageDlg(1) { }
};
class CSelectTrialStoryStage02Dlg : public CSelectTrialStoryStageDlg {
public:
    CSelectTrialStoryStage02Dlg() : CSelectTrialStoryStageDlg(2) { }
};
class CSelectTrialStoryStage03Dlg : public CSelectTrialStoryStageDlg {
public:
    CSelectTrialStoryStage03Dlg() : CSelectTrialStoryStageDlg(3) { }
};
class CSelectTrialStoryStage04Dlg : public CSelectTrialStoryStageDlg {
public:
    CSelectTrialStoryStage04Dlg() : CSelectTrialStoryStageDlg(4) { }
};

// The chapter screen: 0..4 a chapter, 5 back, -1 close.
int RunSelectTrialStoryDlg();
// Chapter 0..4's stage screen: a story number, 32 back, -1 close.
int RunTrialStoryStageDlg(int chapter);
