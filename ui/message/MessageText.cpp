/*
 * Routes a message number to one of two installed engines and returns the text its run produces.
 * The list functions share one path: pick the bank, load text or number arguments if there are
 * some, then run the message with the selector bit removed. The remaining functions only compute
 * message numbers and go through that path. The bank pointers are shared by all of them, so a text
 * stays empty until its bank is installed and ready.
 */
#include "ui/message/MessageText.h"

namespace {

// Borrowed pointers: nothing here deletes them, so an engine must outlive its installation.
CGameMessageManager* g_mainBank = nullptr;
CGameMessageManager* g_biographyBank = nullptr;

// The records name their columns through the main bank.
class CRecordTextService : public IRecordTextService {
public:
    // The CString keeps its own copy, since the engine's buffer is overwritten by later runs. The
    // :: is needed because the member hides the global function's name.
    CString GetMessageText(DWORD messageNumber) override { return CString(::GetMessageText(messageNumber)); }
};
CRecordTextService g_recordTextService;

const char* Empty()
{
    return "";
}

} // namespace

void InstallMessageBanks(CGameMessageManager* mainBank, CGameMessageManager* biographyBank)
{
    g_mainBank = mainBank;
    g_biographyBank = biographyBank;
    // A null main bank withdraws the service only if it is still this one; a service set by other
    // code stays.
    if (mainBank)
        SetRecordTextService(&g_recordTextService);
    else if (GetRecordTextService() == &g_recordTextService)
        SetRecordTextService(nullptr);
}

CGameMessageManager* GetMessageBank(DWORD messageNumber)
{
    CGameMessageManager* bank = (messageNumber & kBiographyBankBit) ? g_biographyBank : g_mainBank;
    return bank && bank->IsReady() ? bank : nullptr;
}

const char* GetMessageTextList(DWORD number, int count, CGameData* const* records)
{
    CGameMessageManager* bank = GetMessageBank(number);
    if (!bank)
        return Empty();
    return bank->GetText(number & ~kBiographyBankBit, count, records);
}

const char* GetMessageTextForList(const char* text, DWORD number, int count, CGameData* const* records)
{
    CGameMessageManager* bank = GetMessageBank(number);
    if (!bank)
        return Empty();
    // Set only once the bank is known to be ready, and before GetText, whose run takes these
    // arguments.
    bank->SetTextValues(&text, 1);
    return bank->GetText(number & ~kBiographyBankBit, count, records);
}

const char* GetMessageTextWithValuesList(
    const char* const* texts, const LONG* numbers, DWORD number, int count, CGameData* const* records)
{
    CGameMessageManager* bank = GetMessageBank(number);
    if (!bank)
        return Empty();
    if (texts)
        bank->SetTextValues(texts, CGameMessageManager::kGroupSize);
    if (numbers)
        bank->SetNumberValues(numbers, CGameMessageManager::kGroupSize);
    return bank->GetText(number & ~kBiographyBankBit, count, records);
}

const char* GetBiographyText(int personNumber)
{
    if (personNumber >= 563 && personNumber <= 569)
        return Empty();
    // Closes the gap of seven: 562 stays 562 and 570 becomes 563.
    if (personNumber >= 570)
        personNumber -= 7;
    return GetMessageText(static_cast<DWORD>(personNumber) | kBiographyBankBit);
}

namespace {
void SetFromMessage(CString& text, DWORD number)
{
    text = GetMessageText(number);
}
} // namespace

void GetScenarioTitleText(CString& text, int n)
{
    SetFromMessage(text, 2 * n);
}
void GetScenarioSecondText(CString& text, int n)
{
    SetFromMessage(text, 2 * n + 1);
}
void GetTutorialTitleText(CString& text, int n)
{
    SetFromMessage(text, 60 + 2 * n);
}
void GetTutorialSecondText(CString& text, int n)
{
    SetFromMessage(text, 60 + 2 * n + 1);
}
void GetTrialStageTitleText(CString& text, int n)
{
    SetFromMessage(text, 72 + 2 * n);
}
void GetTrialStageSecondText(CString& text, int n)
{
    SetFromMessage(text, 72 + 2 * n + 1);
}

void GetPersonNameFromIds(CString& text, TypedGameDataId familyId, TypedGameDataId givenId)
{
    text.Empty();
    // Two copies are needed because both lookups can return the same output buffer.
    CString family, given;
    if (GetTypedIdKind(familyId) == kGameDataPerson)
        family = GetMessageText(11559 + (familyId & 0xFFFF));
    if (GetTypedIdKind(givenId) == kGameDataPerson)
        given = GetMessageText(12138 + (givenId & 0xFFFF));
    // Parts of 6 and 4 bytes are joined; 6 and 5 leave the text emptied above.
    if (family.GetLength() + given.GetLength() <= 10)
        text.Format("%s%s", family.GetString(), given.GetString());
}
