#pragma once
// The files the program makes from a fixture's image are named after it.
#include <wx/string.h>

#include "model/sIBLClass.h"

/// "<imageFile up to its first '.'>_thumb.jpg", "..._mask.jpg" and "..._object.obj".
wxString IconFileNameFor(const wxString& imageFile);
wxString MaskFileNameFor(const wxString& imageFile);
wxString ObjectFileNameFor(const wxString& imageFile);

// A generated file is written by Save As, not copied from a folder, so each of these
// names it after the fixture's image and forgets its source folder.
void NameGeneratedIcon(sIBLClass& set, const sIBLLamp& fixture);
void NameGeneratedMask(sIBLLamp& fixture);
void NameGeneratedObject(sIBLLamp& fixture);
