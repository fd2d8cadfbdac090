// The world's selections shown as the program's choice dialog: the labels
// of the choices under the composed question. A selection without labels is
// handed on (the headless answer takes the first choice).
#pragma once

// Installs the selection as one of the world's chained rule dialogs, and
// takes it out again.
void InstallRuleSelection();
void WithdrawRuleSelection();
