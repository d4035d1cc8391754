#pragma once

class WalkHost;

/// Tells the journal where the open tool's controls differ from the model, or the model is not sound. None of
/// it depends on how far work in the background has come.
void checkTool(const WalkHost& host);
