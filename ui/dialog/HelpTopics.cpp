/*
 * Looks up the help topic of a dialog by its template id and keeps the function that shows a
 * topic. The two halves meet in the caller: the topic FindHelpTopic finds is the argument the
 * runner takes. The table is constant, while the runner is one pointer shared by the whole program
 * and replaced without a lock.
 */
#include "ui/dialog/HelpTopics.h"

#include "ui/dialog/HelpDlg.h"

namespace {
HelpDialogRunner g_runner = RunHelpDialog;
} // namespace

// Several dialogs may share a topic: 263 and 264 both lead to 44. The ids are unique, so the order
// of the rows does not matter. kHelpPairCount must equal the number of rows, since a larger count
// would add {0, 0} rows and give dialog id 0 a topic.
const HelpTopicPair kHelpTopicPairs[kHelpPairCount] = {
    {210, 0},
    {214, 1},
    {470, 2},
    {475, 3},
    {215, 4},
    {218, 5},
    {219, 6},
    {216, 7},
    {220, 8},
    {221, 9},
    {205, 10},
    {223, 11},
    {224, 12},
    {225, 13},
    {226, 14},
    {227, 15},
    {235, 16},
    {236, 17},
    {560, 18},
    {252, 19},
    {253, 20},
    {211, 21},
    {201, 22},
    {202, 23},
    {203, 24},
    {206, 25},
    {204, 26},
    {222, 27},
    {233, 28},
    {231, 29},
    {232, 30},
    {228, 31},
    {230, 32},
    {229, 33},
    {234, 34},
    {239, 35},
    {217, 36},
    {261, 37},
    {257, 38},
    {256, 39},
    {259, 40},
    {258, 41},
    {260, 42},
    {262, 43},
    {263, 44},
    {264, 44},
    {570, 52},
    {310, 59},
    {311, 54},
    {312, 55},
    {313, 56},
    {314, 57},
    {315, 58},
    {316, 60},
    {400, 45},
    {405, 45},
    {410, 45},
    {415, 45},
    {420, 45},
    {425, 45},
    {430, 45},
    {435, 45},
    {440, 45},
    {445, 45},
    {450, 45},
    {455, 45},
    {460, 45},
    {465, 45},
    {466, 45},
    {467, 45},
    {468, 45},
    {207, 46},
    {208, 47},
    {212, 48},
    {254, 53},
    {443, 45},
    {600, 61},
    {601, 62},
    {712, 63},
    {713, 64},
    {714, 65},
    {715, 66},
    {701, 67},
    {717, 69},
    {716, 68},
    {720, 70},
    {719, 71},
    {711, 72},
    {722, 73},
    {721, 74},
    {718, 75},
    {752, 76},
    {753, 77},
    {754, 77},
    {755, 77},
    {756, 77},
    {757, 77},
    {750, 78},
    {751, 79},
    {320, 81},
    {321, 82},
    {322, 83},
    {323, 84},
    {324, 85},
};

int FindHelpTopic(int dialogId)
{
    // A plain scan from the top: 443 stands apart from its neighbours and still gives 45, while
    // 700 has no row and gives -1. Topic 0 is a real topic, so test the result against -1 and not
    // for zero.
    for (const HelpTopicPair& pair : kHelpTopicPairs)
        if (pair.dialogId == dialogId)
            return pair.topic;
    return -1;
}

HelpDialogRunner SetHelpDialogRunner(HelpDialogRunner runner)
{
    const HelpDialogRunner previous = g_runner;
    g_runner = runner;
    return previous;
}

HelpDialogRunner GetHelpDialogRunner()
{
    return g_runner;
}
