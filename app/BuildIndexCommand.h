#pragma once
// File > インデックス作成／更新: asks for a folder (the last searched one
// first) and builds or updates its index with a progress dialog.
class CKorvaneApp;

void RunBuildIndexCommand(CKorvaneApp& app);
