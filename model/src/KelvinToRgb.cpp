/*
 * Approximates a black body's RGB at a kelvin temperature with degree-7 polynomials in thousands
 * of kelvin, each clamped to 0..1.
 */
#include "model/KelvinToRgb.h"

#include <algorithm>

namespace {

const double kRed[8] = {4.93596077,     -1.29917429,    0.164810386,   -0.0116449912,
                        0.000486540872, -1.19453511e-5, 1.59255189e-7, -8.89357601e-10};
const double kGreenLow[8] = {-0.49593172,  1.08442658,   -0.917444217,   0.494501179,
                             -0.148487675, 0.0249910386, -0.0022152853, 8.06118266e-5};
const double kGreenHigh[8] = {3.06119745,    -0.676337896,   0.0828276286,  -0.00572828699,
                              0.00023593113, -5.73391101e-6, 7.58711054e-8, -4.21266737e-10};
const double kBlue[8] = {0.493997706,  -0.859349314,   0.545514949,    -0.181694167,
                         0.0416704799, -0.00601602324, 0.000480731598, -1.61366693e-5};

// Clamped to 0..1; a result that is not a number counts as 0.
double Polynomial(const double (&c)[8], double u) {
  double sum = 0;
  double power = 1;
  // Sums c[k]*u^k from the constant term up, carrying the power of u along.
  for (double ck : c) {
    sum += ck * power;
    power *= u;
  }
  if (!(sum > 0)) return 0;
  if (sum >= 1) return 1;
  return sum;
}

}  // namespace

void KelvinToRgb(double kelvin, double& red, double& green, double& blue) {
  const double x = kelvin / 1000.0;
  // Above 40000 K the high-range polynomials see 40, holding their value; the low-range ones get
  // x, always below 6.6.
  const double t = std::min(x, 40.0);
  // Red switches at 6.527 (dropping from 1 to about 0.993), green and blue at 6.6.
  red = x < 6.527 ? 1.0 : Polynomial(kRed, t);
  // Below 850 K green is 0, below 1900 K blue is 0, and from 6600 K blue is 1.
  if (x < 0.85)
    green = 0;
  else if (x < 6.6)
    green = Polynomial(kGreenLow, x);
  else
    green = Polynomial(kGreenHigh, t);
  if (x < 1.9)
    blue = 0;
  else if (x < 6.6)
    blue = Polynomial(kBlue, x);
  else
    blue = 1;
}
