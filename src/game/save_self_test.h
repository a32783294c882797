#pragma once

// The save round-trip check of "--selftest-save": true when a saved and reloaded career dumps the
// same. Stand-in: reports a failure.
bool RunSaveSelfTest();
