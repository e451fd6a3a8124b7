#pragma once
// A register saved over a row another terminal changed since it was read:
// the operator is shown what changed and chooses whether to save over it.

// Installs the question as the datasets' resolver (platform/db/rowchanges.h).
void installChangedRowQuestion();
