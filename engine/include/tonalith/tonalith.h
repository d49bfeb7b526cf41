/* The C interface of libtonalith: sixteen functions over one process-wide
 * sound engine.
 *
 * Status codes: 0 success (or a count); -1 a missing argument or no engine;
 * -2 text that is not UTF-8, or no engine / no graph; -3 a rejected document
 * or encoder configuration; -4 FLAC encoding failed; -5 writing the FLAC
 * stream failed. engine_init returns 1 when the first start of live output
 * failed (everything else still works).
 *
 * Argument checks run in this order: pointers, UTF-8, the document, the
 * engine; the first failing check gives the result. No function writes to a
 * caller's buffer or cell when it fails.
 *
 * Ownership: the text of engine_export_graph goes back through free_string,
 * the FLAC bytes of engine_render_flac through free_bytes with their length.
 * Everything else the caller passes stays the caller's.
 */
#ifndef TONALITH_H
#define TONALITH_H

#include <stdint.h>

#if defined(__GNUC__)
#define TONALITH_API __attribute__((visibility("default")))
#else
#define TONALITH_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Creates a fresh engine (default device rate, 48000 without a device) and
 * puts it in the slot; the first call also starts live output. 0, or 1 when
 * that first start failed. */
TONALITH_API int32_t engine_init(void);

/* Set / clear the play flag; need no engine. Always 0. */
TONALITH_API int32_t engine_play(void);
TONALITH_API int32_t engine_pause(void);

/* Resets every node of the engine; nothing without an engine. */
TONALITH_API void engine_reset(void);

/* 0; -1 json NULL or no engine; -2 not UTF-8; -3 document rejected. */
TONALITH_API int32_t engine_load_graph_json(const char* json);

/* The stored graph as JSON ("{}" when none), owned by the caller until
 * free_string; NULL without an engine. */
TONALITH_API char* engine_export_graph(void);

/* open_mode 1: open evolution, anything else: loop. 0; -1 no engine. */
TONALITH_API int32_t engine_generate_random(uint64_t seed, uint32_t voices, int32_t open_mode);

/* 0; -1 no engine; -2 no graph stored. */
TONALITH_API int32_t engine_mutate(uint64_t seed, float amount);

/* 0 (also for an unknown node or name); -1 name NULL or no engine; -2 not UTF-8. */
TONALITH_API int32_t engine_set_param(uint32_t node, const char* name, float value);

/* 0 (also for an unknown name); -1 name NULL, value not finite or no engine;
 * -2 not UTF-8. */
TONALITH_API int32_t engine_set_global_param(const char* name, float value);

/* Smoothed output level; 0.0 without an engine. */
TONALITH_API float engine_get_level(void);

/* Fills `points` floats, oldest first. points; -1 buffer NULL or points 0;
 * -2 no engine. */
TONALITH_API int32_t engine_get_waveform(float* buffer, uint32_t points);

/* Renders min(seconds x 48000, capacity / 2) stereo frames, faded out at the
 * end. Number of floats written; -1 buffer NULL or capacity 0; -2 no engine
 * or no graph stored. */
TONALITH_API int32_t engine_render(float seconds, float* buffer, uint32_t capacity);

/* Renders seconds x 48000 frames as a 16-bit stereo 48 kHz FLAC stream.
 * 0 with *out_data / *out_len set; -1 a cell pointer NULL; -2 no engine or
 * no graph stored; -3 encoder configuration rejected; -4 encoding failed;
 * -5 writing the stream failed. */
TONALITH_API int32_t engine_render_flac(float seconds, uint8_t** out_data, uint32_t* out_len);

/* Release what the library handed out; NULL (and len 0) do nothing. */
TONALITH_API void free_string(char* text);
TONALITH_API void free_bytes(uint8_t* data, uint32_t len);

#ifdef __cplusplus
}
#endif

#endif /* TONALITH_H */
