// Start-up of the desktop program as a new user meets it: the real qrt506m executable is
// started as a child process on the offscreen platform with empty settings (a fresh home
// and XDG folders for every run), and timed from just before it is started until it
// reports the Channel Information window shown (the program's QRT506M_EXIT_AFTER_SHOWN
// hook: one "startup_ms=..." line on its standard output, then it quits).
//
// Reported time: that wall time, one run an iteration; the median over the repetitions
// is the figure (target < 40 ms on a quiet machine). Counter own_ms: the program's own
// reading of the same span, from the launch clock value passed to it to the editor shown.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kTimeoutMs = 20000;

struct Run {
  bool ok = false;
  double wallMs = 0;
  double ownMs = 0;
  std::string error;
};

// The parent's environment less what would reach the user's real settings or display,
// plus a fresh home below `home`.
std::vector<std::string> ChildEnvironment(const fs::path& home) {
  static const char* const kReplaced[] = {"HOME=",
                                          "XDG_CONFIG_HOME=",
                                          "XDG_DATA_HOME=",
                                          "XDG_CACHE_HOME=",
                                          "XDG_RUNTIME_DIR=",
                                          "XDG_STATE_HOME=",
                                          "QT_QPA_PLATFORM=",
                                          "QRT506M_EXIT_AFTER_SHOWN=",
                                          "QRT506M_DATA_DIR=",
                                          "QRT506M_LAUNCH_NS=",
                                          "DISPLAY=",
                                          "WAYLAND_DISPLAY="};
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    bool replaced = false;
    for (const char* prefix : kReplaced) replaced = replaced || std::strncmp(*e, prefix, std::strlen(prefix)) == 0;
    if (!replaced) env.emplace_back(*e);
  }
  env.push_back("HOME=" + home.string());
  env.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
  env.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
  env.push_back("XDG_CACHE_HOME=" + (home / ".cache").string());
  env.push_back("XDG_STATE_HOME=" + (home / ".local/state").string());
  env.push_back("XDG_RUNTIME_DIR=" + (home / "run").string());
  env.push_back("QT_QPA_PLATFORM=offscreen");
  env.push_back("QRT506M_EXIT_AFTER_SHOWN=1");
  return env;
}

Run StartOnce(const fs::path& home) {
  Run run;
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
  std::vector<std::string> env = ChildEnvironment(home);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = QRT_APP_PATH;
  char* argv[] = {program.data(), nullptr};

  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    run.error = "pipe failed";
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  // The program's own reading starts from this clock value rather than from its process
  // start time in /proc, which has only 10 ms resolution.
  timespec launch{};
  clock_gettime(CLOCK_REALTIME, &launch);
  std::string launchNs =
      "QRT506M_LAUNCH_NS=" + std::to_string(static_cast<long long>(launch.tv_sec) * 1000000000LL + launch.tv_nsec);
  envp.insert(envp.end() - 1, launchNs.data());

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    run.error = "cannot start " + program + ": " + std::strerror(spawned);
    return run;
  }

  // Read until the line is complete; the clock stops at its end.
  std::string text;
  bool lineSeen = false;
  while (!lineSeen) {
    pollfd p{out[0], POLLIN, 0};
    const int left =
        kTimeoutMs -
        static_cast<int>(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (left <= 0 || poll(&p, 1, left) <= 0) break;
    char buf[256];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
    const auto at = text.find("startup_ms=");
    lineSeen = at != std::string::npos && text.find('\n', at) != std::string::npos;
  }
  const auto stop = std::chrono::steady_clock::now();
  close(out[0]);

  if (!lineSeen) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!lineSeen) {
    run.error = "the program did not report the channel editor shown within " + std::to_string(kTimeoutMs) + " ms";
    return run;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.error = "the program ended with status " + std::to_string(status);
    return run;
  }
  run.ok = true;
  run.wallMs = std::chrono::duration<double, std::milli>(stop - start).count();
  run.ownMs = std::strtod(text.c_str() + text.find("startup_ms=") + std::strlen("startup_ms="), nullptr);
  return run;
}

void BM_StartupToChannelEditor(benchmark::State& state) {
  char pattern[] = "/tmp/qrt-startup-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  const fs::path root = pattern;
  double own = 0;
  int count = 0;
  for (auto _ : state) {
    // A new home for every run: the program writes its settings when it quits.
    const fs::path home = root / std::to_string(count);
    const Run run = StartOnce(home);
    if (!run.ok) {
      state.SkipWithError(run.error.c_str());
      break;
    }
    state.SetIterationTime(run.wallMs / 1000.0);
    own += run.ownMs;
    ++count;
    fs::remove_all(home);
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  if (count > 0) state.counters["own_ms"] = own / count;
}

BENCHMARK(BM_StartupToChannelEditor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
