#pragma once

class MyMeasureCanvas;

/// "Edit Whitepoint": runs the whitepoint dialog on a working copy of the page's fixture
/// with its own Art-Net node and its own copy of the DMX device; after OK the fixture's
/// whitepoints become the working copy's. The dialog and its nodes are gone afterwards.
void LaunchWhitepointDialog(MyMeasureCanvas& page);
