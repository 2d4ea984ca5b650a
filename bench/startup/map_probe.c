/* Starts a program and times, on a monotonic clock read just before fork,
 * how long it takes until its first top-level window is mapped. The wait is
 * event driven: SubstructureNotify on the root window reports every MapNotify
 * of a root child, so there is no polling error. With --idle it then measures
 * the CPU time the process (all threads) uses over a quiet interval, and the
 * context switches, which count how often its threads woke. The CPU time
 * used up to the map tells start-up work apart from waiting. Built with
 * -DHAVE_DAMAGE (and -lxcb-damage) it also times the first drawing into that
 * window, so that work put off until after the map is not hidden.
 *
 * Prints one line of key=value pairs; exit status 0 on success, 2 when the
 * program died or no window was mapped in time.
 *
 * usage: map_probe [--timeout S] [--settle S] [--idle S] -- program [args...]
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>
#ifdef HAVE_DAMAGE
#include <xcb/damage.h>
#endif

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static void sleep_ms(double ms) {
    struct timespec ts = {(time_t)(ms / 1e3),
                          (long)((ms - (double)(time_t)(ms / 1e3) * 1e3) * 1e6)};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

/* utime + stime of the whole process, in clock ticks. */
static long long cpu_ticks(pid_t pid) {
    char path[64], buf[4096];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = '\0';
    /* The command name may hold spaces and parentheses: fields start after the last ')'. */
    char* p = strrchr(buf, ')');
    if (!p) return -1;
    unsigned long long utime = 0, stime = 0;
    /* After ')': state(3) ... utime is field 14, stime 15. */
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return -1;
    return (long long)(utime + stime);
}

/* Voluntary + involuntary context switches summed over all threads. */
static long long context_switches(pid_t pid, int* threads) {
    char path[96];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* dir = opendir(path);
    if (!dir) return -1;
    long long total = 0;
    int count = 0;
    struct dirent* e;
    while ((e = readdir(dir)) != NULL) {
        if (e->d_name[0] == '.') continue;
        char status[320], line[256];
        snprintf(status, sizeof status, "/proc/%d/task/%s/status", (int)pid, e->d_name);
        FILE* f = fopen(status, "r");
        if (!f) continue;
        ++count;
        while (fgets(line, sizeof line, f)) {
            long long v;
            if (sscanf(line, "voluntary_ctxt_switches: %lld", &v) == 1 ||
                sscanf(line, "nonvoluntary_ctxt_switches: %lld", &v) == 1)
                total += v;
        }
        fclose(f);
    }
    closedir(dir);
    if (threads) *threads = count;
    return total;
}

/* CPU time of all threads in ms from schedstat (ns resolution), or -1. */
static double cpu_ms_precise(pid_t pid) {
    char path[96];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* dir = opendir(path);
    if (!dir) return -1;
    unsigned long long ns = 0;
    struct dirent* e;
    while ((e = readdir(dir)) != NULL) {
        if (e->d_name[0] == '.') continue;
        char stat[320];
        snprintf(stat, sizeof stat, "/proc/%d/task/%s/schedstat", (int)pid, e->d_name);
        FILE* f = fopen(stat, "r");
        if (!f) continue;
        unsigned long long run = 0;
        if (fscanf(f, "%llu", &run) == 1) ns += run;
        fclose(f);
    }
    closedir(dir);
    return (double)ns / 1e6;
}

static void stop_child(pid_t pid) {
    kill(-pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, NULL, WNOHANG) == pid) goto done;
        sleep_ms(10);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, NULL, 0);
done:
    /* Anything the program left in its group goes too. */
    kill(-pid, SIGKILL);
}

int main(int argc, char** argv) {
    double timeout_s = 30, settle_s = 2, idle_s = 0;
    int i = 1;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
        if (i + 1 >= argc) break;
        if (strcmp(argv[i], "--timeout") == 0)
            timeout_s = atof(argv[++i]);
        else if (strcmp(argv[i], "--settle") == 0)
            settle_s = atof(argv[++i]);
        else if (strcmp(argv[i], "--idle") == 0)
            idle_s = atof(argv[++i]);
        else
            break;
    }
    if (i >= argc) {
        fprintf(stderr, "usage: %s [--timeout S] [--settle S] [--idle S] -- program [args...]\n",
                argv[0]);
        return 64;
    }

    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "map_probe: cannot open the display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t ck =
        xcb_change_window_attributes_checked(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_generic_error_t* err = xcb_request_check(c, ck); /* round trip: mask is in force */
    if (err) {
        fprintf(stderr, "map_probe: cannot watch the root window\n");
        free(err);
        return 1;
    }

#ifdef HAVE_DAMAGE
    /* Set up before the start, so that only one request is left after the map. */
    uint8_t damage_event = 0;
    {
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
        xcb_damage_query_version_reply_t* v = NULL;
        if (ext && ext->present)
            v = xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), NULL);
        if (v) damage_event = ext->first_event + XCB_DAMAGE_NOTIFY;
        free(v);
    }
#endif

    const double t0 = now_ms();
    pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        return 1;
    }
    if (pid == 0) {
        setpgid(0, 0);
        close(xcb_get_file_descriptor(c));
        execvp(argv[i], argv + i);
        perror("exec");
        _exit(127);
    }
    setpgid(pid, pid);

    double mapped = -1;
    xcb_window_t window = XCB_NONE;
    struct pollfd pfd = {xcb_get_file_descriptor(c), POLLIN, 0};
    while (mapped < 0) {
        xcb_generic_event_t* ev;
        while ((ev = xcb_poll_for_event(c)) != NULL) {
            if ((ev->response_type & 0x7f) == XCB_MAP_NOTIFY && mapped < 0) {
                const xcb_map_notify_event_t* m = (const xcb_map_notify_event_t*)ev;
                /* Menus and tool tips are override-redirect; the first real window counts. */
                if (!m->override_redirect) {
                    mapped = now_ms() - t0;
                    window = m->window;
                }
            }
            free(ev);
        }
        if (mapped >= 0) break;
        if (xcb_connection_has_error(c)) break;
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            printf("error=exited_before_map\n");
            return 2;
        }
        if (now_ms() - t0 > timeout_s * 1e3) break;
        poll(&pfd, 1, 20);
    }
    if (mapped < 0) {
        printf("error=no_window\n");
        stop_child(pid);
        return 2;
    }
    /* Threads that already ended are missed; at start-up that is rare. */
    printf("map_ms=%.1f cpu_at_map_ms=%.1f", mapped, cpu_ms_precise(pid));
    (void)window;

#ifdef HAVE_DAMAGE
    if (damage_event) {
        xcb_damage_damage_t damage = xcb_generate_id(c);
        xcb_damage_create(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        /* A new damage object holds the whole window: empty it, so that the
         * next drawing reports, and drop what was queued before that. */
        xcb_damage_subtract(c, damage, XCB_NONE, XCB_NONE);
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
        xcb_generic_event_t* queued;
        while ((queued = xcb_poll_for_queued_event(c)) != NULL)
            free(queued);
        double painted = -1;
        /* A window that draws nothing for seconds after its map has no paint time. */
        while (painted < 0 && !xcb_connection_has_error(c) && now_ms() - t0 < mapped + 5e3) {
            xcb_generic_event_t* ev;
            while ((ev = xcb_poll_for_event(c)) != NULL) {
                if ((ev->response_type & 0x7f) == damage_event && painted < 0)
                    painted = now_ms() - t0;
                free(ev);
            }
            if (painted < 0) poll(&pfd, 1, 20);
        }
        if (painted >= 0) printf(" paint_ms=%.1f", painted);
        xcb_damage_destroy(c, damage);
        xcb_flush(c);
    }
#endif

    if (idle_s > 0) {
        sleep_ms(settle_s * 1e3);
        const long hz = sysconf(_SC_CLK_TCK);
        int threads = 0;
        const long long cpu_a = cpu_ticks(pid);
        const double run_a = cpu_ms_precise(pid);
        const long long cs_a = context_switches(pid, NULL);
        const double ta = now_ms();
        sleep_ms(idle_s * 1e3);
        const long long cpu_b = cpu_ticks(pid);
        const double run_b = cpu_ms_precise(pid);
        const long long cs_b = context_switches(pid, &threads);
        const double tb = now_ms();
        if (cpu_a < 0 || cpu_b < 0) {
            printf(" error=exited_while_idle\n");
            stop_child(pid);
            return 2;
        }
        const double secs = (tb - ta) / 1e3;
        /* utime+stime counts in clock ticks; schedstat gives the same in ns. */
        const double stat_ms = (double)(cpu_b - cpu_a) * 1e3 / (double)hz;
        const double run_ms = run_b - run_a;
        printf(" idle_s=%.2f idle_cpu_ms=%.0f idle_run_ms=%.1f idle_cpu_pct=%.3f wakeups=%lld "
               "wakeups_per_s=%.1f threads=%d",
               secs, stat_ms, run_ms, run_ms * 100.0 / 1e3 / secs, cs_b - cs_a,
               (double)(cs_b - cs_a) / secs, threads);
    }
    printf("\n");
    fflush(stdout);
    stop_child(pid);
    xcb_disconnect(c);
    return 0;
}
