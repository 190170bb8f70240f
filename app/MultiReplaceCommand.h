#pragma once
// Multi-replace (30022) on the active keyword result list.
class CKorvaneApp;

void RunMultiReplaceCommand(CKorvaneApp& app);
