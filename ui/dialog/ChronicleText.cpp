/*
 * Turns a recorded event into a line of text by table: the kind picks a message number and a form,
 * and the form says which of the event's values are indexes of persons, cities or facilities and
 * which make leading names. BuildChronicleText resolves all of these before it asks for the
 * message, and one that fails leaves the whole text empty. The force and title formatters also
 * work alone, and StripTextEscapes takes out highlight escapes such as theirs.
 */
#include "ui/dialog/ChronicleText.h"

#include <array>
#include <string>

#include "platform/win32/FileSystem.h"
#include "ui/message/MessageText.h"
#include "world/records/CityData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

// Indexed by kind. The numbers do not run in step with the kinds (kind 6 has 11368, kind 7 has
// 11366), so they cannot be computed, and each number must stay at its kind's place.
constexpr int kMessages[kChronicleKindCount]
    = {11357, 11358, 11361, 11362, 11363, 11364, 11368, 11366, 11370, 11372, 11373, 11374, 11375, 11376, 11377, 11378,
        11379, 11380, 11381, 11382, 11383, 11384, 11385, 11451, 11386, 11387, 11452, 11388, 11389, 11390, 11391, 11392,
        11394, 11393, 11395, 11396, 11397, 11398, 11399, 11400, 11401, 11402, 11403, 11404, 11405, 11406, 11433, 11434,
        11435, 11436, 11443, 11444, 11445, 11437, 11438, 11439, 11440, 11441, 11442, 11424, 11425, 11426, 11427, 11453,
        11428, 11454, 11429, 11432, 11431, 11407, 11408, 11409, 11410, 11411, 11412, 11413, 11414, 11415, 11416, 11417,
        11418, 11419, 11420, 11421, 11422, 11423, 11446, 11447, 11448, 11449, 11450};

const char* const kForceNames[kForceNameCount] = {"魏", "蜀", "吳", "成", "倭", "烏丸", "羌", "山越", "南蠻", "黃巾",
    "燕", "趙", "齊", "宋", "楚", "涼", "越", "秦", "韓", "晉"};
const char* const kTitleNames[kTitleNameCount] = {"皇帝", "王", "公", "大司馬", "大將軍", "中朗將", "州刺史", "州牧"};
const char* const kFacilityTypeNames[kFacilityTypeNameCount]
    = {"都市", "港", "關", "陣", "砦", "箭樓", "城塞", "柵欄", "土砂", "土壘", "石兵"};

constexpr char kHighlightOn[] = "\x1b[4b";
constexpr char kHighlightOff[] = "\x1b[b";

// The event's eight values: 0 the date, 1 the kind, 2 the colour, 3 the
// subject person, 4..7 the arguments.
constexpr int kSubject = 3;

// Serves a value by its number in the event: 6, for example, is entry.values[2]. The date (0) is
// not handed out and answers 0 like a number outside the range; the forms below use 3 to 7.
int Value(const ChronicleEntry& entry, int n)
{
    switch (n) {
    case 1:
        return entry.kind;
    case 2:
        return entry.color;
    case kSubject:
        return entry.person;
    case 4:
    case 5:
    case 6:
    case 7:
        return entry.values[n - 4];
    default:
        return 0;
    }
}

// An object of the message: a person, a city or a facility (by map id),
// named by the value that holds its index.
enum class Object { Person, City, Facility };
struct ObjectRef {
    Object kind;
    int value;
};
// A leading text: a force name (the ruler of one value with the name index of
// another), a title name (highlighted or plain) or a facility-type name.
enum class Lead { Force, Title, PlainTitle, FacilityType };
// nameValue counts for Force alone; the other leads set it to 0 and MakeLead does not read it for
// them.
struct LeadRef {
    Lead kind;
    int value;
    int nameValue;
};

// Sized for the largest forms: kind 29 has four objects, and kinds 5, 7 and 86 have two leads. The
// arrays in BuildChronicleText have the same sizes and must grow together with these.
struct KindForm {
    ObjectRef objects[4];
    int objectCount = 0;
    LeadRef leads[2];
    int leadCount = 0;
};

constexpr ObjectRef S {Object::Person, kSubject};
constexpr ObjectRef P(int v)
{
    return {Object::Person, v};
}
constexpr ObjectRef C(int v)
{
    return {Object::City, v};
}
constexpr ObjectRef B(int v)
{
    return {Object::Facility, v};
}
// Both arguments are numbers of values, not the values themselves: N(4, 5) takes the ruler's index
// from value 4 and the name index from value 5.
constexpr LeadRef N(int ruler, int name)
{
    return {Lead::Force, ruler, name};
}

struct KindGroup {
    std::initializer_list<int> kinds;
    std::initializer_list<ObjectRef> objects;
    std::initializer_list<LeadRef> leads;
};

const std::array<KindForm, kChronicleKindCount>& KindForms()
{
    // Built at the first call and shared from then on. The groups are written by form for reading;
    // the table turns them round so that a kind finds its form by index.
    static const std::array<KindForm, kChronicleKindCount> forms = [] {
        // Each of the 91 kinds stands in exactly one group. In a second group its objects would be
        // added behind the first ones and could run past the arrays; in none, its message would
        // get no objects. The order of the objects is the order in which the message receives
        // them: kind 17 hands over the subject, then the person in value 6, then the one in value
        // 4.
        const KindGroup groups[] = {
            {{31, 33, 61, 62, 69, 70, 71, 72, 73, 75, 78, 79, 80, 81}, {S}, {}},
            {{9, 11, 12, 32, 82, 83, 84, 85}, {S}, {N(4, 5)}},
            {{67, 68}, {S}, {{Lead::Title, 4, 0}}},
            {{2, 3, 10, 46, 55, 57, 58, 63, 65, 74, 76, 77, 87, 88, 89, 90}, {S, P(4)}, {}},
            {{64, 66}, {S, P(4)}, {N(4, 5)}},
            {{49, 50, 51, 52, 53, 56}, {S, P(4)}, {N(5, 6)}},
            {{0, 22}, {S, C(4)}, {}},
            {{1}, {S, C(4)}, {{Lead::PlainTitle, 5, 0}}},
            {{23}, {S, C(4)}, {N(5, 6)}},
            {{24}, {S, C(5)}, {N(4, 6)}},
            {{25}, {S, B(4)}, {}},
            {{4, 19}, {S, B(4)}, {{Lead::FacilityType, 5, 0}}},
            {{26}, {S, B(4)}, {N(5, 6)}},
            {{5, 7}, {S, B(4)}, {N(kSubject, 5), N(6, 7)}},
            {{6, 8, 20, 21, 27, 34, 35, 40, 41, 42, 43}, {S, B(5)}, {N(4, 6)}},
            {{36, 37, 38, 39, 44, 45}, {S, B(6)}, {N(4, 5)}},
            {{18, 28, 47, 48, 54, 59, 60}, {S, P(4), P(5)}, {}},
            {{86}, {S, P(4), P(5)}, {N(4, 6), N(5, 7)}},
            {{30}, {S, P(4), B(5)}, {}},
            {{13, 14}, {S, P(4), C(6)}, {N(5, 7)}},
            {{15, 16}, {S, P(4), B(6)}, {N(5, 7)}},
            {{17}, {S, P(6), P(4)}, {N(4, 5)}},
            {{29}, {S, P(4), P(5), B(6)}, {N(5, 7)}},
        };
        std::array<KindForm, kChronicleKindCount> table {};
        for (const KindGroup& group : groups)
            for (int kind : group.kinds) {
                KindForm& form = table[static_cast<size_t>(kind)];
                for (const ObjectRef& object : group.objects)
                    form.objects[form.objectCount++] = object;
                for (const LeadRef& lead : group.leads)
                    form.leads[form.leadCount++] = lead;
            }
        return table;
    }();
    return forms;
}

CGameData* FindObject(const ChronicleEntry& entry, const ObjectRef& ref)
{
    // The index comes from a recorded entry, so its range is checked before the lookup. An index
    // out of range and a record that is not valid both end as null, which makes the caller give up
    // the text.
    const int index = Value(entry, ref.value);
    CGameData* record = nullptr;
    switch (ref.kind) {
    case Object::Person:
        record = index >= 0 && index < kPersonCount ? GetPersonByIndex(index) : nullptr;
        break;
    case Object::City:
        record = index >= 0 && index < kCityCount ? GetCityByIndex(index) : nullptr;
        break;
    case Object::Facility:
        record = index >= 0 && index < kCityCount + kBuildingCount
            ? GetRegionalBuildingByMapId(static_cast<MapObjectId>(index))
            : nullptr;
        break;
    }
    return IsGameObjectValid(record) ? record : nullptr;
}

// The leading text of the entry, or false when it cannot be made.
bool MakeLead(CString& out, const ChronicleEntry& entry, const LeadRef& lead)
{
    const int value = Value(entry, lead.value);
    out.Empty();
    switch (lead.kind) {
    case Lead::Force: {
        const int index = Value(entry, lead.value);
        // An index out of range gives a null ruler. That matters only for name index -1, which
        // needs the person; an index from 0 to 19 takes the table's name whoever the ruler is.
        CPersonData* ruler = index >= 0 && index < kPersonCount ? GetPersonByIndex(index) : nullptr;
        return FormatForceName(out, ruler, Value(entry, lead.nameValue), TRUE) > 0;
    }
    case Lead::Title:
        return FormatTitleName(out, value) > 0;
    case Lead::PlainTitle:
        if (value < 0 || value >= kTitleNameCount)
            return false;
        out = kTitleNames[value];
        return true;
    case Lead::FacilityType:
        if (value < 0 || value >= kFacilityTypeNameCount)
            return false;
        out = kFacilityTypeNames[value];
        return true;
    }
    return false;
}

} // namespace

int GetChronicleMessage(int kind)
{
    return kind >= 0 && kind < kChronicleKindCount ? kMessages[kind] : -1;
}

CString BuildChronicleText(const ChronicleEntry& entry)
{
    const int kind = entry.kind;
    if (kind < 0 || kind >= kChronicleKindCount)
        return CString();
    const KindForm& form = KindForms()[static_cast<size_t>(kind)];
    CGameData* records[4] = {};
    for (int i = 0; i < form.objectCount; ++i)
        if (!(records[i] = FindObject(entry, form.objects[i])))
            return CString();
    CString leads[2];
    for (int i = 0; i < form.leadCount; ++i)
        if (!MakeLead(leads[i], entry, form.leads[i]))
            return CString();
    const DWORD message = static_cast<DWORD>(kMessages[kind]);
    if (form.leadCount == 0)
        return CString(GetMessageTextList(message, form.objectCount, records));
    if (form.leadCount == 1)
        return CString(GetMessageTextForList(leads[0], message, form.objectCount, records));
    // Two leads need the call that takes a row of texts. Its unused places hold empty strings
    // rather than null, and the first two point into leads, which outlives the call.
    const char* texts[5] = {leads[0], leads[1], "", "", ""};
    return CString(GetMessageTextWithValuesList(texts, nullptr, message, form.objectCount, records));
}

int FormatForceName(CString& out, CPersonData* person, int nameIndex, BOOL highlight)
{
    CString name;
    // An index that is neither -1 nor in the table leaves the name empty, as an invalid person
    // does with -1. Both end in the 0 below, which MakeLead takes as failure.
    if (nameIndex == -1) {
        if (IsGameObjectValid(person))
            person->GetParamText(3, name);
    } else if (nameIndex >= 0 && nameIndex < kForceNameCount) {
        name = kForceNames[nameIndex];
    }
    if (name.IsEmpty()) {
        out.Empty();
        return 0;
    }
    // The returned length includes the escapes, which add seven characters to the name.
    if (highlight)
        out.Format("%s%s%s", kHighlightOn, static_cast<LPCSTR>(name), kHighlightOff);
    else
        out = name;
    return out.GetLength();
}

// Has no highlight flag, as its result is highlighted in every case; MakeLead takes a plain title
// straight from the table.
int FormatTitleName(CString& out, int title)
{
    if (title < 0 || title >= kTitleNameCount) {
        out.Empty();
        return 0;
    }
    out.Format("%s%s%s", kHighlightOn, kTitleNames[title], kHighlightOff);
    return out.GetLength();
}

void StripTextEscapes(CString& out, const char* text)
{
    std::string plain;
    // The result grows in a string of its own and reaches out only at the end, so text may point
    // into out. A null text counts as empty.
    const char* p = text ? text : "";
    while (*p) {
        // Each part after the ESC is optional and each test fails on the terminator, so a cut
        // sequence cannot carry p past the end. A name between ESC [4b and ESC [b comes out as
        // just the name.
        if (*p == '\x1b') {
            ++p;
            if (*p == '[')
                ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
            if (*p == 'b' || *p == 'm' || *p == 's' || *p == 'u')
                ++p;
            continue;
        }
        // The second byte is tested too, so that a lead byte without its partner is copied alone
        // and the byte after it is looked at for itself.
        if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && IsDBCSTrailByte(static_cast<BYTE>(p[1]))) {
            plain.append(p, 2);
            p += 2;
            continue;
        }
        plain += *p++;
    }
    out = plain.c_str();
}
