// A finished guidance trainee entering the world as a new person, and the
// biography composed from his training.
//
// The sentences are numbered messages with persons and values filled in and
// the line breaker of the text engine; both live above the world records,
// which reach them through the text service the engine installs here.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win32/Types.h"

class CPersonData;
class CUserHeishiPersonData;

// The values a biography sentence fills in besides its person.
struct BiographySentenceValues {
    CString words[2]; // text values (sentence 2: the trait and policy words)
    int value = 0; // the number value (sentence 4: the year)
};

class IBiographyTextService {
public:
    virtual ~IBiographyTextService() = default;
    // Message number with the person in its person slot (shown by nameOverride
    // instead of his full name when that is not empty) and the values.
    virtual CString GetSentence(
        DWORD message, CPersonData* person, const CString& nameOverride, const BiographySentenceValues& values)
        = 0;
    // The text laid out in lines of width columns.
    virtual CString BreakLines(const CString& text, int width) = 0;
};
void SetBiographyTextService(IBiographyTextService* service);
IBiographyTextService* GetBiographyTextService();

// Message numbers of the biography sentences.
constexpr DWORD kMessageBiographyOrigin = 12824;
constexpr DWORD kMessageBiographyTraining = 12825;
constexpr DWORD kMessageBiographyEpisodeFirst = 12826; // to 12832, one per talk
constexpr DWORD kMessageBiographyService = 12833;
constexpr int kBiographyLineWidth = 36;

// The trait word of the person's training: "兵法" for nine proficiencies
// adding up to 1500 or more, else the ability that grew most since training
// began (none when every ability fell).
CString GetBiographyTraitWord(const CPersonData& person, const CUserHeishiPersonData& trainee);
// The word of the guidance policy 0..2; empty for another.
CString GetBiographyPolicyWord(int policy);
// The sentence of the first talk of the history present, tested in the order
// 6, 14, 3, 9, 12, 11, 4; 0 when none.
DWORD GetBiographyEpisodeMessage(const CUserHeishiPersonData& trainee);
// Composes the biography and stores it as the text of generated person
// index - 800. Nothing is written unless the ruler of the trainee's force
// and his guide and origin person exist, the person is a generated person and a text
// service is installed; answers whether it was written.
bool ComposeBiography(CPersonData& person, const CUserHeishiPersonData& trainee);

// Makes person (the free world person at index, 800..849) the trainee
// entering the world: identity, names, character, abilities and tactics
// taken from the trainee, then the biography composed; when his force's
// ruler has a base he enlists in its stationed unit (told with his face) and
// the trainee record is erased. false (and nothing changed) for a person
// that is not at index.
bool CreateFromUserSoldier(CPersonData& person, CUserHeishiPersonData& trainee, int index);
