/* The neural-net runtime's C interface: open a net file, fire it on one
 * input vector, close it. Every argument is a pointer; integers are 16-bit;
 * every call returns 0 on success or one of the result codes below.
 * Loaded by name at run time (dlopen), so the types of the three entry
 * points are given as well. Plain C: no other library is needed to use it. */
#ifndef VANTO_NSHELL2_H
#define VANTO_NSHELL2_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Up to this many nets are open at once, with the handles 0 to 127. */
#define NSHELL2_MAX_NETS 128
/* *handle on entry to OPENNET: take the lowest free handle. */
#define NSHELL2_ANY_HANDLE (-1)

/* Result codes. */
#define NSHELL2_OK 0
#define NSHELL2_NO_MEMORY 1     /* no memory for the net's buffers */
#define NSHELL2_BAD_HANDLE 3    /* handle outside 0 to 127 */
#define NSHELL2_HANDLE_IN_USE 4 /* no free handle, or the handle asked for is in use */
#define NSHELL2_NOT_OPEN 5      /* no net is open under the handle */
#define NSHELL2_NULL_ARGUMENT 6 /* a pointer argument is null */
#define NSHELL2_BAD_PARADIGM 20 /* not a back-propagation net, or a net kind outside 1 to 11 */
#define NSHELL2_BAD_SLABS 21    /* slab table: counts, roles or order not usable */
#define NSHELL2_BAD_TRANSFER 22 /* a transfer function code this runtime does not know */
#define NSHELL2_BAD_LINKS 23    /* link table: slabs or weight counts inconsistent */
#define NSHELL2_UNCONNECTED 24  /* a slab after the input slab that no link feeds */
#define NSHELL2_BAD_SCALING 25  /* unknown scaling code, or a minimum or maximum not finite */
#define NSHELL2_NOT_A_NUMBER 30 /* an input or the answer is not a finite number */
#define NSHELL2_BAD_FILE 41     /* cannot be opened, shorter than its parts, or not starting 32, 32 */

/* Opens the net file `path`. *handle on entry: NSHELL2_ANY_HANDLE, or the
 * handle 0..127 wanted. On 0, *handle is the net's handle and *inputs and
 * *outputs its numbers of inputs and outputs (either pointer may be null).
 * A path that is already open gives its handle with 0 and leaves *inputs
 * and *outputs as they were. */
int16_t OPENNET(const char* path, int16_t* handle, int16_t* inputs, int16_t* outputs);
/* Runs the net of *handle on inputs[0..n-1]; writes outputs[0..m-1]. */
int16_t FIRENET(const int16_t* handle, const double* inputs, double* outputs);
/* Releases the handle. */
int16_t CLOSENET(const int16_t* handle);

typedef int16_t (*nshell2_opennet)(const char*, int16_t*, int16_t*, int16_t*);
typedef int16_t (*nshell2_firenet)(const int16_t*, const double*, double*);
typedef int16_t (*nshell2_closenet)(const int16_t*);

#ifdef __cplusplus
}
#endif

#endif
