#include "model/NewDocument.h"

#include <algorithm>
#include <iterator>

void ResetToNewDocument(sIBLClass& set, sIBLLamp& fixture) {
  fixture.scale = 1.0;
  fixture.shape = 0;  // Square
  fixture.width = 1.0;
  fixture.height = 1.0;
  fixture.areaWidth = 1.0;
  fixture.areaHeight = 1.0;
  std::fill(std::begin(fixture.color), std::end(fixture.color), 1.0);
  std::fill(std::begin(fixture.frameColor), std::end(fixture.frameColor), 0.0);
  fixture.multi = 1.0;

  for (wxString* text : {&fixture.name, &fixture.comment, &fixture.imageFile, &fixture.maskFile,
                         &fixture.objectFile, &fixture.frameFile, &fixture.imageSourceFolder,
                         &fixture.maskSourceFolder, &fixture.objectSourceFolder,
                         &fixture.frameSourceFolder})
    text->clear();

  fixture.dmxBase = 0;
  fixture.dmxMultiply = 1.0;
  fixture.dmxOffset = 0;
  fixture.type = 0;  // None

  // previewSourceFolder and the numbers of the header stay.
  for (wxString* text : {&set.author, &set.comment, &set.iconFile, &set.previewFile,
                         &set.iconSourceFolder, &set.link, &set.location, &set.name})
    text->clear();

  // Whitepoints hold one level per channel and the DMX output reads them by channel
  // index, so they cannot outlive the channels.
  fixture.channels.clear();
  fixture.whitepoints.clear();
  fixture.wpSelect = -1;
}
