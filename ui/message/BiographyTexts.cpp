/*
 * Passes the biography composer's requests for sentences and line breaks on to the message engine
 * and the text wrapper, behind one interface.
 */
#include "ui/message/BiographyTexts.h"

#include "ui/font/TextWrap.h"
#include "ui/message/MessageText.h"
#include "world/records/BiographyComposer.h"
#include "world/records/PersonData.h"

namespace {

class CBiographyTexts : public IBiographyTextService {
public:
    CString GetSentence(
        DWORD message, CPersonData* person, const CString& nameOverride, const BiographySentenceValues& values) override
    {
        // Text slot 0 leads with the name, the words follow; the number is value 0.
        const CString name
            = !nameOverride.IsEmpty() ? nameOverride : CString(IsGameObjectValid(person) ? person->GetFullName() : "");
        // The array only points into name, which therefore has to live until the message has run.
        // Without an override or a valid person, text 0 is empty.
        const char* const texts[5] = {name, values.words[0], values.words[1], "", ""};
        const LONG numbers[5] = {values.value, 0, 0, 0, 0};
        return CString(GetMessageTextWithValues(texts, numbers, message, 1, person));
    }
    CString BreakLines(const CString& text, int width) override { return WrapTextToColumns(text, width); }
};

} // namespace

void InstallBiographyTextService()
{
    // Static because the registered address has to outlive this call.
    static CBiographyTexts service;
    SetBiographyTextService(&service);
}
