#pragma once

// The save round-trip check of "--selftest-save": true when a saved and reloaded career dumps the
// same. Stand-in until saves exist: reports a failure.
bool RunSaveSelfTest();
