#pragma once

class MyMeasureCanvas;

/// Opens "Calibrate Channel" for channel index of the page's fixture, filled from the
/// channel and the fixture's emitting area. After OK the results go back into the
/// channel and its row; Cancel and the close box leave the channel as it was. Either
/// way the rows are recoloured and the page repainted.
void LaunchChannelCalibration(MyMeasureCanvas& page, int index);
