// The save and load screen: 40 save slots, five to a page on eight pages,
// each shown as one line of its save head. It only chooses: the caller
// saves or loads the slot it answers. Mode 0 saves in a game (a note is
// asked first), mode 1 loads in a game, mode 2 loads at start-up over the
// start-up view. The page last shown is kept in the settings.
//
// The heads come from the user's save files: every value a picture is made
// from (face, flag colour and shape) is checked before, and a value out of
// range shows nothing; the texts are bounded.
#pragma once

#include "framework/draw/PictureCache.h"
#include "startup/StartupDlg.h"
#include "ui/dialog/BasePlate.h"
#include "ui/dialog/PlateText.h"
#include "ui/sprite/FlagPhasedSprite.h"
#include "world/store/WorldIo.h"

// One slot's line: its background (normal, hover, pressed, disabled), the
// slot number and, when the slot holds a save, the summary's texts, the
// ruler's face, the history mode's picture and the force's flag.
class CSaveLoadBtn : public CButtonSprite {
    DECLARE_DYNAMIC(CSaveLoadBtn)
public:
    static constexpr int kWidth = 1008;
    static constexpr int kHeight = 112;
    static constexpr int kLastFace = kFirstEditionFace + 49; // the edition's faces end there
    static constexpr int kFlagColourCount = 50;
    static constexpr BYTE kNoFlagColour = 255;

    // The texts of a line, in drawing order.
    enum Text {
        kNumber,
        kForceName,
        kPlayers,
        kHistory,
        kDifficulty,
        kGameDate,
        kTimeStamp,
        kStartDate,
        kScenarioTitle,
        kNoteLabel,
        kNote,
        kTextCount,
    };

    CSaveLoadBtn();
    ~CSaveLoadBtn() override;

    // The background by mode (0 save, 1 load, 2 load at start-up), then Show.
    void Setup(int slot, BOOL hasData, const SaveSummary& summary, int mode);
    // The line of the slot; an empty slot shows its number alone.
    void Show(int slot, BOOL hasData, const SaveSummary& summary);

    void Draw(int x, int y, const RECT& clip) override;

    // What the line shows (for the screen's tests).
    const CString& GetText(Text text) const { return m_strings[text]; }
    BOOL HasData() const { return m_hasData; }
    const CDIB* GetFace() const { return m_face; }
    BOOL HasFlag() const { return m_hasFlag; }
    BOOL HasHistoryPicture() const { return m_hasHistoryPicture; }
    // 0 normal, 1 hover, 2 pressed, 3 disabled: the background's frame.
    int GetLook() const;

    // The date texts of the line: "年", "月" and the third of the month.
    static CString FormatGameDate(DWORD dayCount);
    static CString FormatStartDate(int dayCount);

private:
    void ClearLine();
    void SetLineText(Text text, LPCSTR value, int outline);

    CPhasedSprite m_background;
    CVornText m_texts[kTextCount];
    CString m_strings[kTextCount];
    CDIB* m_face = nullptr; // counted copy
    CSprite m_historyPicture;
    BOOL m_hasHistoryPicture = FALSE;
    CSprite m_notePicture;
    CFlagPhasedSprite m_flag;
    BOOL m_hasFlag = FALSE;
    BOOL m_hasData = FALSE;
    int m_mode = 2;
};

class CSaveLoadDlg : public CStartupDlg {
    DECLARE_DYNAMIC(CSaveLoadDlg)
public:
    static constexpr int kSlotCount = kSaveSlotCount;
    static constexpr int kSlotsPerPage = 5;
    static constexpr int kPageCount = 8;
    static constexpr int kFirstSlotButton = 1000;
    static constexpr int kFirstPageButton = 1005;
    static constexpr int kCancelButton = 1013;
    static constexpr int kCancelResult = 40;
    enum Mode { kSave = 0, kLoad = 1, kStartupLoad = 2 };

    // Reads the page from the settings (one outside 0..7 becomes 0 there
    // too) and the 40 heads.
    explicit CSaveLoadDlg(int mode);
    ~CSaveLoadDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    // The current page's button takes the focus.
    void OnDialogShown() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Escape cancels: 40.
    void OnCancel() override { Finish(kCancelResult); }
    // Help topic 51 when saving, 67 when loading.
    void ShowHelp() override;

    int GetMode() const { return m_mode; }
    int GetPage() const { return m_page; }
    // After a save-mode run that chose a slot: the note to store with it.
    const CString& GetNote() const { return m_note; }
    const CSaveLoadBtn& GetSlotButton(int i) const { return m_slots[i]; }

protected:
    void OnHover(int) override { }
    // The note question before a save into the slot: the yes/no entry titled
    // "備註" with the slot's note, asking message 8025 (overwrite) or 8026
    // (empty slot) with the slot's number. True with the note on yes.
    virtual bool AskNote(int slot, CString& note);

private:
    void SetupSlots();
    void AddGameBackdrop();
    void SetupPageButtons();
    void SetupCancelButton();

    CString m_note;
    CVornTextBtn m_pages[kPageCount];
    CVornTextBtn m_cancel;
    CSaveLoadBtn m_slots[kSlotsPerPage];
    SaveSummary m_summaries[kSlotCount] = {};
    BOOL m_readable[kSlotCount] = {};
    int m_mode = kStartupLoad;
    int m_page = 0;
    DialogControl m_controls[kSlotsPerPage + kPageCount + 1] = {};

    // The in-game backdrop (modes 0 and 1).
    CSprite m_snapshot;
    CVornBasePlate m_plate;
    CSprite m_bottomBand;
    CSprite m_pagePlate;
    CVornPartsPlateText m_title;
};

// The load screen at start-up: a slot 0..39, 40 (cancel) or -1 (close).
int RunLoadDlg();
