// The new-officer registry of the start-up menu: up to 100 user-made
// officers (registered persons 0..99, world persons 700..799) made, edited,
// deleted with their relations mended, exported, imported from exported
// officer files ("*.R7P") or from the previous title's "svd_sys.sav", and
// their birth years shifted together.
//
// The rules work on the world and the registered records and are tested on
// their own; the operations of the menu (the CNewOfficerRegistry members)
// add the choosers, questions and narrations around them. Imports trust
// nothing: every value that arrives from a file is brought into its range
// (ClampImportedOfficer) before the record reaches the world.
#pragma once

#include <string>

#include "platform/win32/Types.h"

class CPersonData;
class CPersonList;
class CTourokuPersonData;

constexpr int kNewOfficerFirstFace = 686;
constexpr int kNewOfficerFaceCount = 100;
constexpr int kNewOfficerFirstPerson = 700;
constexpr int kNewOfficerFirstBirthYear = 135;
constexpr int kNewOfficerLastBirthYear = 265;
// The narration without a free registered slot.
constexpr LPCSTR kNoRegistryRoomText = "沒有新武將資料的空間。";

// --- faces ----------------------------------------------------------------------------------------

// Which of the 100 new-officer faces (face - 686) are in use.
struct NewOfficerFaceUse {
    bool used[kNewOfficerFaceCount] = {};
    // Marks a face of 686..785; nothing for another.
    void Mark(int face);
};
// The faces of the valid registered records.
NewOfficerFaceUse CollectRegisteredFaceUse();
// From entry 70 for a female officer, else 0, the first free entry of 100 in
// a row (wrapping): face 686 + entry, also remembered. All taken: the
// remembered face when it lies in 686..785, else 686.
int FindFreeNewOfficerFace(const NewOfficerFaceUse& use, bool female);

// Whether the face archives hold a face; replaceable for tests (null puts
// the archives' own answer back).
using FaceHeldCheck = bool (*)(int face);
void SetFaceHeldCheck(FaceHeldCheck check);
bool IsFaceHeld(int face);

// --- the officer lists ----------------------------------------------------------------------------

// Valid, not dormant world persons whose number lies in 700..799; editable
// leaves out the copies of the special persons 664 and 665.
void CollectRegisteredOfficers(CPersonList& list, bool editableOnly);

// --- delete ---------------------------------------------------------------------------------------

// Whether any world person names the officer's number as its parent.
bool IsParentOfAnyone(const CPersonData& officer);
// Erases each officer (world person and registered record) and mends the
// relations of its number: its children head their own families, which
// their descendants follow; a registered link to it is cleared and the
// linked person's compatibility settled again. Then every valid registered
// record takes its world person's family id and parent.
void EraseRegisteredOfficers(CPersonList& officers);
// The relations of a number mended as after its officer was erased: its
// children head their own families, which their descendants follow; a
// registered link to it is cleared and the compatibility settled again.
void UnlinkDeletedOfficer(int number);

// --- birth-year shift -----------------------------------------------------------------------------

// How far one officer of the list may move so that every officer of the
// list stays in 135..265: low..high around his birth year; false when the
// list is empty or already spans the whole range.
bool BirthShiftRange(CPersonList& officers, const CPersonData& reference, int& low, int& high);
// Moves every listed registered officer by d years, in the world person and
// in its registered record.
void ShiftBirthYears(CPersonList& officers, int d);

// --- imports --------------------------------------------------------------------------------------

// Brings an imported record into range: a face outside 686..785 stays only
// when the face archives hold it, else a free face (as one inside 686..785
// that is already used); status 7; abilities 1..100, 情義 and 野心 0..15, personality
// 0..3, lifespan 4..7, proficiencies 0..999, birth year 135..265; parent and
// link numbers outside 0..849 become -1; the biography keeps at most 151
// bytes, cut at a character boundary. The face is marked used.
void ClampImportedOfficer(CTourokuPersonData& record, NewOfficerFaceUse& use);

// One exported officer file into the registered slot (its world person
// too): clamped, its links into another registry cleared. false (the slot
// reset) for a file that is not a complete export.
bool ReadExportedOfficer(const char* path, CTourokuPersonData& slot, NewOfficerFaceUse& use);

// The previous title's officer file: 14824 bytes, records of 148 bytes from 24.
constexpr int kPreviousTitleFileSize = 14824;
constexpr int kPreviousTitleRecordSize = 148;
constexpr int kPreviousTitleFirstRecord = 24;
// One officer record of the previous title into a person: names, birth
// year, abilities (leadership from its source with rnd(10)), 情義, 野心,
// personality, sex, status 7. classValue: the registered class value from
// 情義 and 野心. false (nothing changed) when either name is empty.
bool ReadPreviousTitleOfficer(const BYTE* record, CPersonData& person, int& classValue);
// One officer record of the previous title into the registered slot (its
// world person too): a free face, clamped as any import. false (nothing
// changed) when either name is empty.
bool ReadPreviousTitleSlot(const BYTE* record, CTourokuPersonData& slot, NewOfficerFaceUse& use, int& classValue);
// The folder before the last backslash that precedes the first "*" of an
// uninstall string of at most size bytes (the value need not be terminated);
// false without "*" or backslash, or for an empty string.
bool FolderFromUninstallString(const char* value, size_t size, std::string& folder);
// The uninstall value of the previous title in the registry (at most 260
// bytes; a longer value is not found) and the folder it names.
bool FindPreviousTitleFolder(std::string& folder);
// The previous title's officer file when its folder is found and the file exists.
bool FindPreviousTitleSave(std::string& path);
bool PreviousTitleSaveExists();

// --- the new-officer menu (buttons 1000..1007) ----------------------------------------------------

// 1001..1003 (edit, delete, export) need a registered officer; edit and
// export (1001, 1003) one that is no copy of the special persons.
bool IsNewOfficerMenuButtonEnabled(int id);
// The menu's result for a press: id - 1000, and 8 (the birth-year shift)
// for 1001 with Shift and Ctrl held.
int NewOfficerMenuResult(int id, bool shift, bool ctrl);

// --- the menu's operations ------------------------------------------------------------------------

// What the start-up controller keeps for the registry's operations.
struct CNewOfficerRegistry {
    int changed = 0; // the registry differs from its file
    int officerNumber = 0; // the person to make or edit
    int dialogMode = 0; // 0 new, 1 edit
    int state = 0; // the controller's next state

    static constexpr int kStateMenu = 1010;
    static constexpr int kStateOfficerSheet = 1019;

    // A free slot: officer number, mode 0 and the sheet; else the narration and false.
    bool StartNewOfficer();
    // The chosen editable officer for the sheet in mode 1; false without a pick.
    bool ChooseOfficerToEdit();
    void DeleteRegisteredOfficers();
    // The chosen officer's export file; false when none was chosen or it could not be written.
    bool ExportRegisteredOfficer();
    void ShiftRegisteredBirthYears();
    bool RunImportExported();
    bool RunImportPreviousTitle();
    void ReloadRegisteredOfficers();
    // The start-up controller's entry with the menu's result: carries out
    // 0..5 and 8 and answers true; 6 (save and return) and 7 (return) are
    // the controller's own and answer false. A new or chosen officer opens
    // the officer sheet and the face choice in turn until the sheet is made
    // or closed; the state is then the menu's again.
    bool RunMenuResult(int result);
};

// The start-up officer editor: the person editor in its start-up mode on
// the person, paging through the list (working copies the caller made);
// answers the person shown last.
CPersonData* RunPersonEditor(CPersonData* person, const CPersonList& list);

// The officers of the exported files of the registry folder, clamped, of
// which the player chooses at most the free slots; true when the choice was
// confirmed. A failed safety save of the registry stops with nothing changed.
bool ImportExportedOfficers();
// The previous title's officers from its officer file (FindPreviousTitleSave);
// true when any was chosen. Nothing without the file.
bool ImportPreviousTitleOfficers();
