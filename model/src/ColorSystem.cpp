/*
 * Defines two colour systems, each as x,y chromaticities of red, green, blue and white, and
 * converts between CIE XYZ and RGB for a given system. XyzToRgb rebuilds its white-balanced matrix
 * on every call. RgbToXyz gets the forward matrix by feeding XyzToRgb unit vectors, then inverts
 * it by cofactors.
 */
#include "model/ColorSystem.h"

const ColorSystem g_cieColorSystem = {
    "CIE", 0.7355, 0.2645, 0.2658, 0.7243, 0.1669, 0.0085, 0.33333333, 0.33333333, 0};
const ColorSystem g_rec709ColorSystem = {
    "CIE REC 709", 0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3291, 0};

void XyzToRgb(const ColorSystem& cs, double X, double Y, double Z, double& red, double& green,
              double& blue) {
  // Each z is 1 - (x + y) because chromaticities sum to one; for Rec 709 red, 1 - (0.64 + 0.33) =
  // 0.03.
  const double xr = cs.xRed, yr = cs.yRed, zr = 1 - (xr + yr);
  const double xg = cs.xGreen, yg = cs.yGreen, zg = 1 - (xg + yg);
  const double xb = cs.xBlue, yb = cs.yBlue, zb = 1 - (xb + yb);
  const double xw = cs.xWhite, yw = cs.yWhite, zw = 1 - (xw + yw);

  // Rows of the inverse primaries matrix, up to one factor per row.
  double rx = yg * zb - yb * zg, ry = xb * zg - xg * zb, rz = xg * yb - xb * yg;
  double gx = yb * zr - yr * zb, gy = xr * zb - xb * zr, gz = xb * yr - xr * yb;
  double bx = yr * zg - yg * zr, by = xg * zr - xr * zg, bz = xr * yg - xg * yr;

  // Scale each row so that the white point at luminance 1 maps to 1.
  const double rw = (rx * xw + ry * yw + rz * zw) / yw;
  const double gw = (gx * xw + gy * yw + gz * zw) / yw;
  const double bw = (bx * xw + by * yw + bz * zw) / yw;
  // Dividing each row by its white response makes white at Y = 1 (X = xw/yw, Z = zw/yw) come out
  // as red = green = blue = 1.
  rx /= rw; ry /= rw; rz /= rw;
  gx /= gw; gy /= gw; gz /= gw;
  bx /= bw; by /= bw; bz /= bw;

  red = rx * X + ry * Y + rz * Z;
  green = gx * X + gy * Y + gz * Z;
  blue = bx * X + by * Y + bz * Z;
}

void RgbToXyz(const ColorSystem& cs, double red, double green, double blue, double& X, double& Y,
              double& Z) {
  // Inverting the very matrix XyzToRgb applies keeps a round trip exact to rounding.
  double m[3][3];
  // Each unit XYZ input yields one column of the XYZ-to-RGB matrix m.
  XyzToRgb(cs, 1, 0, 0, m[0][0], m[1][0], m[2][0]);
  XyzToRgb(cs, 0, 1, 0, m[0][1], m[1][1], m[2][1]);
  XyzToRgb(cs, 0, 0, 1, m[0][2], m[1][2], m[2][2]);
  const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  // det is expanded along row 0; the outputs are the adjugate times RGB over det, so collinear
  // primaries (det 0) give non-finite results.
  const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  X = (c00 * red + (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * green +
       (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * blue) / det;
  Y = (c01 * red + (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * green +
       (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * blue) / det;
  Z = (c02 * red + (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * green +
       (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * blue) / det;
}
