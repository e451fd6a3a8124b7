#pragma once
// The one question a purchasing screen asks before it is left with something
// typed and not saved.

// True when the operator lets what was typed go.
bool leaveWithoutSaving();
