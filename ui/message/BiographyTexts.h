// The text service of the biographies the world composes for new persons:
// each sentence is a message of the main bank, run with the person in its
// person slot and the leading name (the person's full name, or the name
// that replaces it), the two words and the number in its value slots; the
// joined sentences are wrapped to lines of the width.
#pragma once

// Installs the service the world records compose biographies through.
void InstallBiographyTextService();
