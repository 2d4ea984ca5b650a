/* The floor of playing: an MP3 decoded with mpg123 and written to PulseAudio
 * with a 2000 ms buffer asked for 500 ms at a time, nothing else. */
#include <mpg123.h>
#include <pulse/simple.h>
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    mpg123_handle* m = mpg123_new(NULL, NULL);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (!m || mpg123_open(m, argv[1]) != MPG123_OK ||
        mpg123_getformat(m, &rate, &channels, &encoding) != MPG123_OK)
        return 1;
    mpg123_format_none(m);
    mpg123_format(m, rate, channels, MPG123_ENC_SIGNED_16);
    const pa_sample_spec spec = {PA_SAMPLE_S16LE, (uint32_t)rate, (uint8_t)channels};
    const uint32_t perMs = (uint32_t)(rate * channels * 2 / 1000);
    const pa_buffer_attr attr = {(uint32_t)-1, 2000 * perMs, (uint32_t)-1, 500 * perMs,
                                 (uint32_t)-1};
    int error = 0;
    pa_simple* s = pa_simple_new(NULL, "play_floor", PA_STREAM_PLAYBACK, NULL, "music", &spec, NULL,
                                 &attr, &error);
    if (!s) return 1;
    unsigned char buffer[16384];
    size_t got = 0;
    while (mpg123_read(m, buffer, sizeof buffer, &got) == MPG123_OK && got)
        if (pa_simple_write(s, buffer, got, &error) < 0) return 1;
    pa_simple_drain(s, &error);
    pa_simple_free(s);
    mpg123_delete(m);
    return 0;
}
