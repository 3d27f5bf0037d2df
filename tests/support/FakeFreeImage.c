/* A FreeImage with two functions, for the forwarder's tests: it answers for one function
   the program calls and lacks all the others. */
unsigned FreeImage_GetWidth(void* dib) {
  (void)dib;
  return 7;
}

void FreeImage_SetOutputMessage(void* output) { (void)output; }
