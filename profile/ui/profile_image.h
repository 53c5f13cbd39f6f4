#pragma once
// The vertical profile drawn into an image file, as the window would show it
// at the given size and a resolution of 96 dots per inch.

#include <string>

class CElevView;
class Prompt;

// Draws `view` into a PNG image of widthPx x heightPx pixels and saves it
// (atomically; a failure is told through `prompt`). The same input gives the
// same bytes. False when the file could not be written.
bool SaveProfilePng(CElevView& view, int widthPx, int heightPx, const std::string& path, Prompt& prompt);
