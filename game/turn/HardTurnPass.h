// The pass a linked companion tool asks of every turn: it dissolves the
// computer's corps when the tool forbids them, measures each main
// force's surplus funds and provisions for the income rules, wears down the
// cities nobody governs, draws officers' compatibility toward their
// rulers' and lets the computer player measure the turn's threats. It runs once a turn, when the first computer main force acts,
// and only while the tool's rules are active.
#pragma once

void RunHardTurnPass();

// The compatibility value one step from officer's toward ruler's along the
// shorter way round the circle of 150 values.
int CompatibilityStepToward(int officer, int ruler);
