// The entry points through which the whole game gets its texts: numbered
// messages of the two banks, run over the records the caller passes. Every
// text returned is the engine's own output buffer, valid until the next call
// on the same bank: callers copy it at once.
#pragma once

#include <array>

#include "platform/mfc/String.h"
#include "ui/message/MessageManager.h"
#include "world/records/GameData.h"

// The banks: their archives, entry sizes and the work size of each engine.
inline constexpr const char* kMainMessageArchive = "M_MsgVX.r7";
inline constexpr const char* kBiographyMessageArchive = "M_RtdnVX.r7";
constexpr DWORD kMainMessageBankSize = 741672;
constexpr DWORD kBiographyMessageBankSize = 77771;
constexpr DWORD kMessageWorkSize = 1048576;
// Bit 31 of a message number selects the biography bank.
constexpr DWORD kBiographyBankBit = 0x80000000u;

// Makes the two engines the game's banks (either may be null: that bank is
// missing and its texts are empty). The main bank also becomes the world
// records' text service, through which they name their columns; null
// withdraws it.
void InstallMessageBanks(CGameMessageManager* mainBank, CGameMessageManager* biographyBank);
CGameMessageManager* GetMessageBank(DWORD messageNumber);

// The message with up to count of the records (null, invalid and surplus ones are skipped).
const char* GetMessageTextList(DWORD number, int count, CGameData* const* records);
// The same with the text put into text slot 0 (the other text slots empty).
const char* GetMessageTextForList(const char* text, DWORD number, int count, CGameData* const* records);
// texts: null or 5 texts; numbers: null or 5 numbers. A null array leaves its
// group as it is (empty after the previous run).
const char* GetMessageTextWithValuesList(
    const char* const* texts, const LONG* numbers, DWORD number, int count, CGameData* const* records);

namespace message_detail {
template <class... Records> std::array<CGameData*, sizeof...(Records)> RecordList(Records... records)
{
    return {static_cast<CGameData*>(records)...};
}
inline int Clamp(int count, size_t passed)
{
    return count < static_cast<int>(passed) ? count : static_cast<int>(passed);
}
} // namespace message_detail

template <class... Records> const char* GetMessageText(DWORD number, int count = 0, Records... records)
{
    const auto list = message_detail::RecordList(records...);
    return GetMessageTextList(number, message_detail::Clamp(count, list.size()), list.data());
}

template <class... Records>
const char* GetMessageTextFor(const char* text, DWORD number, int count = 0, Records... records)
{
    const auto list = message_detail::RecordList(records...);
    return GetMessageTextForList(text, number, message_detail::Clamp(count, list.size()), list.data());
}

template <class... Records>
const char* GetMessageTextWithValues(
    const char* const* texts, const LONG* numbers, DWORD number, int count = 0, Records... records)
{
    const auto list = message_detail::RecordList(records...);
    return GetMessageTextWithValuesList(texts, numbers, number, message_detail::Clamp(count, list.size()), list.data());
}

// The biography of a person: persons 563..569 have none; from 570 on the
// message number is 7 lower.
const char* GetBiographyText(int personNumber);

// Scenario, tutorial and trial-stage texts: message base + 2n and base + 2n + 1.
void GetScenarioTitleText(CString& text, int n);
void GetScenarioSecondText(CString& text, int n);
void GetTutorialTitleText(CString& text, int n);
void GetTutorialSecondText(CString& text, int n);
void GetTrialStageTitleText(CString& text, int n);
void GetTrialStageSecondText(CString& text, int n);

// A record's text (message base + index x stride when the id is of the
// kind, else the empty text) is the world records' GetRecordText, which asks
// the bank installed here through IRecordTextService.

struct RecordTextField {
    DWORD base;
    int kind;
    int stride;
};
inline void GetRecordText(CString& text, TypedGameDataId id, const RecordTextField& field)
{
    GetRecordText(text, id, field.base, field.kind, field.stride);
}

// The record texts of the world's record classes.
constexpr RecordTextField kAreaNameText {136, kGameDataArea, 2};
constexpr RecordTextField kAreaSecondText {137, kGameDataArea, 2};
constexpr RecordTextField kBuildingNameText {166, kGameDataBuilding, 2};
constexpr RecordTextField kBuildingSecondText {167, kGameDataBuilding, 2};
constexpr RecordTextField kChikeiNameText {704, kGameDataChikei, 1};
constexpr RecordTextField kCityNameText {721, kGameDataCity, 2};
constexpr RecordTextField kCitySecondText {722, kGameDataCity, 2};
constexpr RecordTextField kFixedBuildingNameText {959, kGameDataFixedBuilding, 1};
constexpr RecordTextField kHeihouFirstText {1219, kGameDataHeihou, 3};
constexpr RecordTextField kHeihouSecondText {1220, kGameDataHeihou, 3};
constexpr RecordTextField kHeihouThirdText {1221, kGameDataHeihou, 3};
constexpr RecordTextField kItemNameText {1392, kGameDataItem, 2};
constexpr RecordTextField kItemSecondText {1393, kGameDataItem, 2};
constexpr RecordTextField kKanshakuNameText {1652, kGameDataKanshaku, 2};
constexpr RecordTextField kKanshakuSecondText {1653, kGameDataKanshaku, 2};
// The four name fields of a scenario person (person numbers below 700).
constexpr RecordTextField kPersonNameText0 {1678, kGameDataPerson, 4};
constexpr RecordTextField kPersonNameText1 {1679, kGameDataPerson, 4};
constexpr RecordTextField kPersonNameText2 {1680, kGameDataPerson, 4};
constexpr RecordTextField kPersonNameText3 {1681, kGameDataPerson, 4};
// Family and given name of a generic person; the id's index is the person number - 800.
constexpr RecordTextField kGenericFamilyNameText {11455, kGameDataPerson, 1};
constexpr RecordTextField kGenericGivenNameText {11663, kGameDataPerson, 1};
constexpr RecordTextField kShakuiNameText {5065, kGameDataShakui, 2};
constexpr RecordTextField kShakuiSecondText {5066, kGameDataShakui, 2};
constexpr RecordTextField kKokugouNameText {5315, kGameDataKokugou, 2};
constexpr RecordTextField kKokugouSecondText {5316, kGameDataKokugou, 2};
constexpr RecordTextField kJinkeiFirstText {5363, kGameDataJinkei, 3};
constexpr RecordTextField kJinkeiSecondText {5364, kGameDataJinkei, 3};
constexpr RecordTextField kJinkeiThirdText {5365, kGameDataJinkei, 3};

// A person's name from a family-name id and a given-name id (kind 2, index
// into the name lists): their concatenation when it is at most 10 bytes,
// else the empty text.
void GetPersonNameFromIds(CString& text, TypedGameDataId familyId, TypedGameDataId givenId);
