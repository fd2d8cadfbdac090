/*
 * Turns topic, category, term and page indexes into message numbers, and rewrites message texts
 * into the form that is displayed. The tables are constant and are read through small lookup
 * functions that check the index first and answer -1, 0 or null outside the range. The tables
 * refer to one another by position: link rows and glossary lists hold indexes into the term table,
 * and tutorial categories hold runs of the tutorial topic table, so moving a row means renumbering
 * whatever points at it. Pointers handed out lead into these tables and stay valid for the life of
 * the program. The two text functions use no table; they build their result apart and assign it
 * last.
 */
#include "ui/dialog/HelpPages.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

namespace {

// Runs of terms whose titles follow each other in steps of 2: terms first..last
// have the titles title, title + 2, ...
struct TermRun {
    // Both ends are inclusive, so a single term has first equal to last.
    int first;
    int last;
    // Message number of the first term's title. Each term takes two messages, title then text: in
    // the run 0..5 from 8655, term 3 has its title at 8655 + 6 = 8661 and its text at 8662.
    int title;
};
// clang-format off
constexpr TermRun kTermRuns[] = {
    {0, 5, 8655}, {6, 6, 9135}, {7, 7, 9173}, {8, 8, 8667}, {9, 9, 9322}, {10, 10, 8671}, {11, 12, 8674},
    {13, 13, 9089}, {14, 15, 8678}, {16, 16, 9091}, {17, 17, 8682}, {18, 18, 9093}, {19, 19, 8684}, {20, 20, 9175},
    {21, 24, 8690}, {25, 25, 9087}, {26, 28, 8698}, {29, 29, 9203}, {30, 30, 9316}, {31, 35, 8704}, {36, 36, 9207},
    {37, 37, 9304}, {38, 38, 8714}, {39, 39, 9306}, {40, 42, 8718}, {43, 43, 9111}, {44, 44, 8724}, {45, 45, 9133},
    {46, 47, 8726}, {48, 48, 9107}, {49, 49, 9103}, {50, 50, 9191}, {51, 54, 8730}, {55, 56, 8741}, {57, 57, 9127},
    {58, 58, 9139}, {59, 60, 8745}, {61, 61, 9215}, {62, 63, 8749}, {64, 64, 9119}, {65, 66, 8753}, {67, 68, 9300},
    {69, 75, 8757}, {76, 76, 9219}, {77, 77, 9248}, {78, 78, 8771}, {79, 79, 9171}, {80, 80, 9141}, {81, 81, 9294},
    {82, 82, 9143}, {83, 83, 9109}, {84, 90, 8775}, {91, 91, 9145}, {92, 92, 8789}, {93, 93, 9211}, {94, 97, 8791},
    {98, 98, 9308}, {99, 99, 8801}, {100, 100, 9129}, {101, 101, 9083}, {102, 102, 9314}, {103, 103, 9312},
    {104, 104, 8815}, {105, 109, 8805}, {110, 114, 8817}, {115, 115, 9099}, {116, 117, 8827}, {118, 118, 9189},
    {119, 121, 8831}, {122, 122, 8838}, {123, 123, 9179}, {124, 125, 8840}, {126, 126, 9181}, {127, 127, 9177},
    {128, 128, 9318}, {129, 129, 9131}, {130, 130, 9320}, {131, 132, 8846}, {133, 133, 9101}, {134, 134, 9081},
    {135, 137, 8850}, {138, 138, 9121}, {139, 139, 8856}, {140, 140, 9117}, {141, 141, 9223}, {142, 142, 8862},
    {143, 143, 9310}, {144, 146, 8870}, {147, 147, 9113}, {148, 148, 9228}, {149, 149, 8878}, {150, 150, 9296},
    {151, 151, 9209}, {152, 152, 9147}, {153, 156, 8880}, {157, 157, 9195}, {158, 158, 8888}, {159, 161, 8892},
    {162, 162, 9123}, {163, 163, 8899}, {164, 165, 8903}, {166, 166, 8908}, {167, 167, 9105}, {168, 168, 8912},
    {169, 169, 9197}, {170, 170, 9298}, {171, 172, 8914}, {173, 173, 9205}, {174, 176, 8918}, {177, 177, 9217},
    {178, 178, 8924}, {179, 179, 9185}, {180, 181, 8926}, {182, 182, 9193}, {183, 187, 8930}, {188, 188, 9201},
    {189, 189, 9085}, {190, 190, 9183}, {191, 191, 8940}, {192, 193, 8944}, {194, 197, 8949}, {198, 198, 9115},
    {199, 199, 9097}, {200, 201, 8957}, {202, 206, 8962}, {207, 207, 9213}, {208, 208, 8974}, {209, 210, 9250},
    {211, 214, 8977}, {215, 215, 9187}, {216, 216, 8985}, {217, 217, 9199}, {218, 218, 8987}, {219, 219, 9221},
    {220, 220, 8990},
};
// clang-format on

constexpr std::array<HelpTerm, kHelpTermCount> BuildTerms()
{
    std::array<HelpTerm, kHelpTermCount> terms {};
    // The first term not yet filled: every term below it is done when a run starts.
    int next = 0;
    for (const TermRun& run : kTermRuns) {
        // The runs cover every term once, in order: a gap fails the build.
        if (run.first != next || run.last < run.first)
            throw "the term runs leave a gap";
        for (int i = run.first; i <= run.last; ++i)
            terms[static_cast<size_t>(i)]
                = HelpTerm {run.title + 2 * (i - run.first), run.title + 2 * (i - run.first) + 1};
        // The next run must start right here, which rules out gaps, overlaps and runs out of
        // order.
        next = run.last + 1;
    }
    // Catches runs that stop before the last term, which would leave the remaining terms with
    // message number 0.
    if (next != kHelpTermCount)
        throw "the term runs end early";
    return terms;
}
// Being constexpr, this forces BuildTerms to run during compilation, where reaching a throw is a
// compile error. Without it the checks could be put off until run time.
constexpr std::array<HelpTerm, kHelpTermCount> kHelpTerms = BuildTerms();

// The one topic whose page does not follow its title.
constexpr int kOddTopic = 50;
// Topic 50 has its title at 9230, but its page is 9170 and not 9231. Topic 48, titled at 9169,
// arrives at the same page by the usual rule.
constexpr int kOddTopicPage = 9170;

// Term indexes in the order in which they are listed, which is not numeric. The position in the
// array decides the group: the first twelve form group 0, the next twelve group 1. Inserting a
// term therefore pushes the later ones along and may move some into the next group.
const short kGlossaryTerms0[] = {1, 119, 168, 187, 171, 172, 173, 185, 192, 178, 166, 181, 177, 220, 190, 135, 201, 198,
    145, 170, 169, 184, 182, 183, 188, 189, 191, 193, 10};
const short kGlossaryTerms1[] = {112, 125, 147, 142, 3, 149, 144, 141, 140, 158, 153, 124, 127, 126, 123, 148, 151, 152,
    161, 154, 155, 157, 156, 146, 143, 122, 163, 165, 164, 159, 218, 212, 213, 214, 217, 216, 215, 211};
const short kGlossaryTerms2[]
    = {48, 47, 195, 53, 103, 51, 30, 113, 17, 66, 207, 92, 45, 44, 98, 11, 13, 41, 49, 50, 174, 14, 40, 54};
const short kGlossaryTerms3[] = {20, 18, 21, 46, 23, 203, 202, 38, 204, 93, 52, 150, 110, 69, 121, 71, 33, 31, 32, 39,
    19, 107, 115, 22, 24, 26, 34, 77, 35, 219, 95, 99, 97, 120, 0, 109, 104, 105, 76, 2, 200};
const short kGlossaryTerms4[] = {61, 67, 68, 136, 137, 129, 56, 160, 73, 90, 91, 9, 82, 106, 138, 101, 86, 133, 132,
    130, 131, 162, 128, 134, 84, 79, 179, 85, 114, 63, 186, 60, 111, 59, 62, 6, 58, 72, 65, 75, 74, 78, 80, 81, 197, 96,
    176, 87, 108, 100, 194, 94, 167, 12};
const short kGlossaryTerms5[] = {27, 28, 29, 64, 36, 55, 117, 118, 43, 57, 70, 89, 88};
const short kGlossaryTerms9[]
    = {139, 4, 7, 205, 208, 206, 83, 8, 37, 16, 42, 116, 199, 180, 175, 102, 5, 196, 209, 210, 25};

} // namespace

// clang-format off
const HelpTopicPages kHelpTopicPages[kHelpTopicCount] = {
    {8577, 3},
    {8581, 2},
    {8584, 1},
    {8586, 1},
    {8588, 1},
    {8590, 1},
    {8592, 1},
    {8594, 2},
    {8597, 1},
    {8599, 1},
    {8601, 2},
    {8607, 1},
    {8609, 1},
    {8611, 1},
    {8613, 2},
    {8616, 2},
    {8619, 2},
    {8622, 2},
    {8625, 1},
    {8627, 2},
    {8630, 1},
    {8992, 2},
    {8995, 1},
    {8997, 1},
    {8999, 1},
    {9001, 1},
    {9159, 1},
    {9005, 1},
    {9007, 2},
    {9010, 2},
    {9013, 2},
    {9016, 2},
    {9019, 2},
    {9022, 2},
    {9025, 2},
    {9028, 2},
    {9031, 1},
    {9033, 1},
    {9035, 2},
    {9038, 1},
    {9040, 2},
    {9043, 1},
    {9045, 1},
    {9047, 4},
    {9052, 1},
    {9151, 1},
    {9165, 1},
    {9167, 1},
    {9169, 1},
    {9047, 3},
    {9230, 1},
    {9232, 1},
    {9234, 1},
    {9254, 1},
    {9236, 1},
    {9238, 1},
    {9240, 1},
    {9242, 1},
    {9292, 1},
    {9244, 1},
    {9246, 1},
    {9284, 1},
    {9286, 1},
    {8632, 1},
    {8634, 1},
    {8636, 1},
    {8638, 2},
    {8641, 1},
    {8643, 2},
    {8646, 3},
    {8650, 1},
    {8652, 1},
    {9288, 3},
    {9054, 1},
    {9153, 1},
    {9155, 1},
    {9256, 2},
    {9259, 1},
    {9261, 2},
    {9264, 3},
    {9268, 2},
    {9271, 2},
    {9274, 1},
    {9276, 3},
    {9280, 1},
    {9282, 1},
};

// Rows are found by topic and page, not by position. The slots after count are zero, and 0 is also
// a real term index (page 1 of topic 66 links to it), so count alone tells which slots are used. A
// row with count 0 gives the same answer as having no row. Surplus rows fail the build, while
// missing ones would leave zeroed rows at the end.
const HelpPageLinks kHelpPageLinks[kHelpLinkedPageCount] = {
    {0, 1, 12, {32, 71, 125, 91, 45, 27, 60, 127, 123, 126, 80, 20}},
    {0, 2, 7, {179, 117, 100, 91, 27, 186, 17}},
    {0, 3, 8, {177, 115, 133, 49, 187, 27, 65, 186}},
    {1, 1, 5, {33, 65, 153, 158, 5}},
    {1, 2, 3, {33, 27, 171}},
    {2, 1, 4, {33, 153, 158, 5}},
    {3, 1, 3, {162, 112, 66}},
    {4, 1, 3, {31, 137, 131}},
    {5, 1, 3, {1, 131, 165}},
    {6, 1, 2, {1, 131}},
    {7, 1, 3, {71, 61, 146}},
    {7, 2, 2, {131, 61}},
    {8, 1, 3, {193, 1, 34}},
    {9, 1, 2, {193, 89}},
    {10, 1, 8, {153, 186, 86, 46, 54, 146, 185, 27}},
    {10, 2, 3, {186, 185, 27}},
    {11, 1, 4, {65, 86, 46, 54}},
    {12, 1, 7, {196, 1, 6, 65, 139, 106, 27}},
    {13, 1, 7, {111, 193, 55, 97, 65, 46, 54}},
    {14, 1, 5, {178, 65, 46, 54, 137}},
    {14, 2, 0, {}},
    {15, 1, 6, {206, 65, 86, 46, 54, 137}},
    {15, 2, 1, {206}},
    {16, 1, 6, {206, 65, 86, 46, 54, 63}},
    {16, 2, 2, {65, 27}},
    {17, 1, 8, {193, 206, 65, 86, 46, 54, 165, 63}},
    {17, 2, 7, {63, 106, 111, 206, 193, 27, 1}},
    {18, 1, 0, {}},
    {19, 1, 1, {32}},
    {19, 2, 2, {32, 34}},
    {20, 1, 2, {55, 59}},
    {21, 1, 7, {65, 82, 186, 44, 114, 27, 60}},
    {21, 2, 4, {116, 129, 78, 27}},
    {22, 1, 8, {153, 198, 65, 86, 46, 54, 137, 27}},
    {23, 1, 8, {153, 74, 65, 86, 46, 54, 106, 27}},
    {24, 1, 8, {153, 75, 65, 86, 46, 54, 106, 27}},
    {25, 1, 6, {65, 60, 86, 46, 54, 180}},
    {26, 1, 7, {65, 122, 86, 46, 54, 146, 27}},
    {27, 1, 2, {153, 147}},
    {28, 1, 9, {178, 199, 86, 65, 46, 54, 137, 187, 23}},
    {28, 2, 4, {178, 199, 86, 206}},
    {29, 1, 9, {178, 60, 86, 65, 46, 54, 137, 187, 53}},
    {29, 2, 1, {60}},
    {30, 1, 7, {178, 186, 65, 86, 46, 54, 146}},
    {30, 2, 2, {60, 186}},
    {31, 1, 8, {131, 65, 86, 46, 54, 214, 111, 137}},
    {31, 2, 3, {131, 111, 206}},
    {32, 1, 8, {65, 122, 171, 86, 46, 54, 214, 180}},
    {32, 2, 6, {65, 122, 171, 111, 206, 38}},
    {33, 1, 9, {65, 27, 193, 1, 86, 46, 54, 214, 180}},
    {33, 2, 6, {27, 1, 193, 111, 206, 38}},
    {34, 1, 7, {111, 65, 86, 46, 54, 63, 106}},
    {34, 2, 4, {111, 206, 27, 171}},
    {35, 1, 8, {111, 97, 65, 86, 46, 54, 63, 106}},
    {35, 2, 2, {111, 206}},
    {36, 1, 2, {27, 131}},
    {37, 1, 5, {27, 171, 1, 111, 206}},
    {38, 1, 3, {193, 27, 1}},
    {38, 2, 0, {}},
    {39, 1, 1, {206}},
    {40, 1, 3, {193, 27, 1}},
    {40, 2, 1, {206}},
    {41, 1, 2, {193, 206}},
    {42, 1, 2, {111, 206}},
    {43, 1, 2, {178, 140}},
    {43, 2, 4, {64, 178, 125, 138}},
    {43, 3, 1, {62}},
    {43, 4, 1, {79}},
    {44, 1, 3, {178, 64, 125}},
    {45, 1, 0, {}},
    {46, 1, 8, {171, 153, 87, 86, 46, 54, 106, 27}},
    {47, 1, 8, {171, 153, 87, 86, 46, 54, 106, 27}},
    {48, 1, 5, {65, 186, 86, 46, 54}},
    {49, 1, 2, {178, 140}},
    {49, 2, 4, {64, 178, 125, 138}},
    {49, 3, 1, {62}},
    {50, 1, 0, {}},
    {51, 1, 0, {}},
    {52, 1, 1, {93}},
    {53, 1, 0, {}},
    {54, 1, 5, {111, 33, 153, 89, 178}},
    {55, 1, 4, {33, 153, 89, 178}},
    {56, 1, 3, {153, 89, 178}},
    {57, 1, 3, {65, 89, 178}},
    {58, 1, 1, {187}},
    {59, 1, 6, {1, 89, 86, 213, 187, 78}},
    {60, 1, 2, {1, 165}},
    {61, 1, 0, {}},
    {62, 1, 5, {68, 67, 37, 39, 98}},
    {63, 1, 1, {69}},
    {64, 1, 6, {32, 95, 149, 153, 166, 144}},
    {65, 1, 5, {32, 95, 149, 153, 166}},
    {66, 1, 7, {14, 163, 105, 0, 111, 200, 168}},
    {66, 2, 1, {42}},
    {67, 1, 0, {}},
    {68, 1, 0, {}},
    {68, 2, 1, {175}},
    {69, 1, 5, {149, 104, 12, 109, 10}},
    {69, 2, 5, {149, 0, 108, 26, 105}},
    {69, 3, 3, {165, 187, 213}},
    {70, 1, 1, {6}},
    {71, 1, 1, {168}},
    {72, 1, 1, {69}},
    {72, 2, 1, {149}},
    {72, 3, 1, {168}},
    {73, 1, 3, {69, 111, 14}},
    {74, 1, 0, {}},
    {75, 1, 1, {12}},
    {76, 1, 2, {103, 102}},
    {76, 2, 1, {103}},
    {77, 1, 2, {102, 30}},
    {78, 1, 1, {187}},
    {78, 2, 1, {9}},
    {79, 1, 2, {27, 171}},
    {79, 2, 6, {198, 74, 75, 122, 186, 60}},
    {79, 3, 0, {}},
    {80, 1, 10, {165, 146, 180, 137, 106, 26, 205, 0, 81, 105}},
    {80, 2, 3, {187, 78, 150}},
    {81, 1, 11, {165, 146, 180, 137, 106, 26, 205, 0, 81, 131, 105}},
    {81, 2, 3, {187, 78, 150}},
    {82, 1, 4, {33, 111, 27, 171}},
    {83, 1, 5, {153, 198, 74, 75, 122}},
    {83, 2, 8, {94, 170, 185, 186, 60, 151, 211, 72}},
    {83, 3, 1, {187}},
    {84, 1, 10, {65, 195, 113, 90, 160, 203, 84, 122, 186, 60}},
    {85, 1, 6, {82, 56, 154, 161, 114, 122}},
};

// The position of a row is its category number. The counts are taken from the arrays, so a term
// added to a list needs no change here. Categories 6, 7 and 8 have no terms and hold a null
// pointer, which must not be used for arithmetic or reading.
const GlossaryCategory kGlossaryCategories[kGlossaryCategoryCount] = {
    {8654, kGlossaryTerms0, static_cast<int>(std::size(kGlossaryTerms0))},
    {8673, kGlossaryTerms1, static_cast<int>(std::size(kGlossaryTerms1))},
    {8738, kGlossaryTerms2, static_cast<int>(std::size(kGlossaryTerms2))},
    {8837, kGlossaryTerms3, static_cast<int>(std::size(kGlossaryTerms3))},
    {8898, kGlossaryTerms4, static_cast<int>(std::size(kGlossaryTerms4))},
    {8907, kGlossaryTerms5, static_cast<int>(std::size(kGlossaryTerms5))},
    {8948, nullptr, 0},
    {8961, nullptr, 0},
    {8976, nullptr, 0},
    {8989, kGlossaryTerms9, static_cast<int>(std::size(kGlossaryTerms9))},
};

// Page messages are spelled out because they do not follow the title or each other: topic 6 has
// its title at 8995 and its pages at 9820 and 9825. A topic with one page has -1 in the second
// slot. Topics of one category must stay next to each other, since a category is stored as a run.
const TutorialTopic kTutorialTopics[kTutorialTopicCount] = {
    {9757, {9717, -1}, 1},
    {9758, {9718, -1}, 1},
    {9759, {9719, -1}, 1},
    {9760, {9720, -1}, 1},
    {9816, {9817, -1}, 1},
    {9761, {9721, -1}, 1},
    {8995, {9820, 9825}, 2},
    {9762, {9821, 9826}, 2},
    {9819, {9822, 9827}, 2},
    {9001, {9823, 9828}, 2},
    {9159, {9824, 9829}, 2},
    {9763, {9830, 9832}, 2},
    {9764, {9831, 9833}, 2},
    {8577, {9834, 9840}, 2},
    {9765, {9835, 9841}, 2},
    {8938, {9836, 9842}, 2},
    {9145, {9837, 9843}, 2},
    {9003, {9838, 9844}, 2},
    {9095, {9839, 9845}, 2},
    {8992, {9846, 9849}, 2},
    {8753, {9847, 9850}, 2},
    {9143, {9848, 9851}, 2},
    {9766, {9852, 9857}, 2},
    {9767, {9853, 9858}, 2},
    {9768, {9854, 9859}, 2},
    {9769, {9855, 9860}, 2},
    {9770, {9856, 9861}, 2},
    {9771, {9862, 9867}, 2},
    {9025, {9863, 9868}, 2},
    {8619, {9864, 9869}, 2},
    {8622, {9865, 9870}, 2},
    {9028, {9866, 9871}, 2},
    {8581, {9873, 9877}, 2},
    {8588, {9874, 9878}, 2},
    {9872, {9879, 9880}, 2},
    {9772, {9875, 9881}, 2},
    {9773, {9876, 9882}, 2},
};

// Each run starts where the one before it ends: 0 + 6 = 6, 6 + 5 = 11, and so on up to 32 + 5 =
// 37, the number of topics. Adding a topic to a category means raising its count and the first
// topic of every later row.
const TutorialCategory kTutorialCategories[kTutorialCategoryCount] = {
    {9716, 0, 6},
    {9722, 6, 5},
    {9723, 11, 2},
    {9747, 13, 6},
    {9726, 19, 3},
    {9730, 22, 5},
    {9736, 27, 5},
    {9742, 32, 5},
};
// clang-format on

const HelpTerm* GetHelpTerm(int index)
{
    // The range is checked before the cast, since a negative index would turn into a huge unsigned
    // one.
    return index >= 0 && index < kHelpTermCount ? &kHelpTerms[static_cast<size_t>(index)] : nullptr;
}

int GetHelpTopicTitle(int topic)
{
    return topic >= 0 && topic < kHelpTopicCount ? kHelpTopicPages[topic].title : -1;
}

int GetHelpPageCount(int topic)
{
    return topic >= 0 && topic < kHelpTopicCount ? kHelpTopicPages[topic].pageCount : 0;
}

// Pages follow the title directly, so page 3 of topic 43 is 9047 + 1 + 3 = 9051. Topic 49 has the
// same title number but three pages, so it shows the same messages without that last one.
int GetHelpPageMessage(int topic, int page)
{
    // A topic outside the table has 0 pages, so this one test also keeps a bad topic from reaching
    // the table below.
    if (page < 0 || page >= GetHelpPageCount(topic))
        return -1;
    return topic == kOddTopic ? kOddTopicPage : kHelpTopicPages[topic].title + 1 + page;
}

// Searches the rows in order and takes the first match. The caller may pass null for terms when
// the count is enough.
int GetHelpPageLinks(int topic, int page, const short** terms)
{
    // Cleared before the search, so each return of 0 leaves the caller with null and not with an
    // old pointer.
    if (terms)
        *terms = nullptr;
    for (const HelpPageLinks& links : kHelpPageLinks) {
        // Callers count pages from 0 and the table counts from 1: page 0 of a topic matches the
        // row with page 1.
        if (links.topic != topic || links.page != page + 1)
            continue;
        if (links.count == 0)
            return 0;
        if (terms)
            *terms = links.terms;
        return links.count;
    }
    return 0;
}

int GetGlossaryTitle(int category)
{
    return category >= 0 && category < kGlossaryCategoryCount ? kGlossaryCategories[category].title : -1;
}

// Rounds up to whole groups of twelve: 13 terms give (13 + 11) / 12 = 2 groups, and 24 terms give
// 35 / 12 = 2.
int GetGlossaryGroupCount(int category)
{
    if (category < 0 || category >= kGlossaryCategoryCount)
        return 0;
    const int terms = kGlossaryCategories[category].termCount;
    // A category without terms still counts as one group, so that there is a view to show and a
    // page counter of 1/1 rather than 1/0.
    return terms == 0 ? 1 : (terms + kHelpLinkSlots - 1) / kHelpLinkSlots;
}

int GetGlossaryGroupTerms(int category, int group, const short** terms)
{
    if (terms)
        *terms = nullptr;
    // The group count is 0 for a category outside the range, so this covers both arguments.
    if (group < 0 || group >= GetGlossaryGroupCount(category))
        return 0;
    const GlossaryCategory& row = kGlossaryCategories[category];
    const int first = group * kHelpLinkSlots;
    // The last group may be short: category 5 has 13 terms, so group 1 starts at 12 and holds
    // min(12, 1) = 1 term.
    const int count = std::min(kHelpLinkSlots, row.termCount - first);
    // Reached for the single group of an empty category, whose terms pointer is null; returning
    // here keeps the addition below off that pointer.
    if (count <= 0)
        return 0;
    if (terms)
        *terms = row.terms + first;
    return count;
}

// The index counts through the whole table, not within a category: the second topic of category 2
// is 11 + 1 = 12.
const TutorialTopic* GetTutorialTopic(int topic)
{
    return topic >= 0 && topic < kTutorialTopicCount ? &kTutorialTopics[topic] : nullptr;
}

const TutorialCategory* GetTutorialCategory(int category)
{
    return category >= 0 && category < kTutorialCategoryCount ? &kTutorialCategories[category] : nullptr;
}

// Text steps.

namespace {

constexpr char kEscape = 0x1B;

// The letters that close a sequence. "m" and "u" are kept as they are, "b" and "s" are rewritten
// by ConvertHelpMarkup.
bool IsSequenceEnd(char c)
{
    return c == 'm' || c == 'b' || c == 's' || c == 'u';
}

// Compared by hand because the bytes of double-byte text may be negative as char, and the
// library's isdigit is undefined for such values.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// Copies the text byte by byte and rewrites the number and the closing letter of each escape
// sequence. ESC [1m becomes ESC [28m, ESC [4b becomes ESC [27m ESC [0b, and ESC [b becomes ESC [m
// ESC [b. Null is treated as an empty text. Since out is assigned last, text may point into out
// itself.
void ConvertHelpMarkup(CString& out, const char* text)
{
    std::string result;
    const char* p = text ? text : "";
    while (*p) {
        if (*p != kEscape) {
            result += *p++;
            continue;
        }
        result += *p++; // ESC
        if (!*p)
            break;
        // This byte is copied whatever it is; nothing checks that it is a bracket.
        result += *p++; // the byte after it ("[")
        if (!*p)
            break;
        // Remembers whether digits were read, because a sequence without a number must not gain
        // one: ESC [m stays ESC [m.
        bool numbered = false;
        if (!IsSequenceEnd(*p)) {
            const char* digits = p;
            unsigned value = 0;
            while (IsDigit(*p)) {
                // Masked after each digit, so long numbers wrap and cannot overflow: 300 becomes
                // 44, and 257 becomes 1, which is then recoloured like a plain 1.
                value = (value * 10 + static_cast<unsigned>(*p - '0')) & 0xFFu;
                ++p;
            }
            // Also true at the end of the text, because the terminating zero is no closing letter;
            // the outer loop then stops.
            if (!IsSequenceEnd(*p)) {
                // No closing letter: what was read stays as it was.
                result.append(digits, static_cast<size_t>(p - digits));
                // The byte that broke the sequence is not consumed, so the outer loop handles it,
                // even when it is an ESC that opens a new sequence. In ESC [1;2m the 1 stays
                // unchanged and the rest is copied as plain text.
                continue;
            }
            numbered = p != digits;
            if (numbered) {
                // Done before the digits are written, since both replacements have two digits
                // where the originals have one.
                if (value == 1)
                    value = 28;
                else if (value == 4)
                    value = 27;
                // The tens digit is left out when it is 0, and hundreds are never written: 7 gives
                // "7", 128 gives "28" and 107 gives "7".
                if ((value / 10) % 10 != 0)
                    result += static_cast<char>('0' + (value / 10) % 10);
                result += static_cast<char>('0' + value % 10);
            }
        }
        // On both ways here the byte is one of the four closing letters, so the branch below only
        // has to tell "m" and "u" from "b" and "s".
        const char end = *p++;
        if (end == 'm' || end == 'u') {
            result += end;
        } else {
            // One sequence becomes two: the first closes with "m" and carries the number, the
            // second closes with "b" and carries 0, or nothing if there was no number.
            result += 'm';
            result += kEscape;
            result += '[';
            if (numbered)
                result += '0';
            result += 'b';
        }
    }
    out = result.c_str();
}

// Counts line breaks, not lines: a text with 3 breaks gets 9 more to reach 12. If its last line
// has no break, the first one added ends that line. A text that already has enough is left at its
// full length, not cut, and null gives breaks alone.
void PadLines(CString& out, const char* text, int lines)
{
    // Copied before out is touched, so text may be out's own contents.
    std::string result = text ? text : "";
    int breaks = 0;
    for (char c : result)
        breaks += c == '\n';
    for (; breaks < lines; ++breaks)
        result += '\n';
    out = result.c_str();
}
