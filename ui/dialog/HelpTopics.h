// Context help: the help topic (0..85) of each dialog that has one, by the
// dialog's template id, and the runner that opens the help dialog on a topic.
#pragma once

constexpr int kHelpTopicCount = 86;
constexpr int kHelpPairCount = 104;

struct HelpTopicPair {
    int dialogId;
    int topic;
};
extern const HelpTopicPair kHelpTopicPairs[kHelpPairCount];

// The topic of the first pair with the dialog id; -1 when none.
int FindHelpTopic(int dialogId);

// Opens the help dialog on a topic 0..85 and returns when it is closed:
// RunHelpDialog (HelpDlg.h) unless another runner was installed (a test's
// recorder, for one); null opens nothing.
using HelpDialogRunner = void (*)(int topic);
// Answers the runner it replaces.
HelpDialogRunner SetHelpDialogRunner(HelpDialogRunner runner);
HelpDialogRunner GetHelpDialogRunner();
