#!/usr/bin/python3
"""Each command's package list in scripts/packages.sh is enough for it.

For every command that builds, a root is made of the files of exactly these
installed packages: what a fresh machine starts with (the Essential and
required ones, apt, git, ca-certificates), the command's list, and all they
depend on (Depends and Pre-Depends, not Recommends). In that root each tree
the command makes is configured as the command configures it, every file
the tree compiles is preprocessed, and every program it links has its
libraries looked up. A tree that is packaged goes through cpack's Debian
generator, on a stand-in program linked as the real one is, and the tools
that check the package run on the result. Whatever else this machine has installed stays out of
sight, so a package missing from a list fails here as on a fresh machine.

The root lives in a private mount namespace (unshare, as root or in a user
namespace), so the kernel takes every mount away when the check ends.
Lists whose packages are not all installed are skipped with a note: the
command that needs them installs them before it runs this.
"""
import ctypes
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import concurrent.futures.thread  # imported now: the root cannot see Python's modules

TOP = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SKIPPED = 77  # ctest's SKIP_RETURN_CODE for this test

# The trees, configured as the scripts in SCRIPT_TREES do (checked below).
TREES = {
    "release": "cmake -S {src} -B {tree} -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUEMARK_TESTS=OFF",
    "test": "cmake -S {src} -B {tree} -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUEMARK_WERROR=ON"
            " -DDUEMARK_BENCH=ON",
    "sanitize": "cmake -S {src} -B {tree} -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo"
                " -DDUEMARK_WERROR=ON -DDUEMARK_SANITIZE=address,undefined",
    "fuzz": "cmake -S {src} -B {tree} -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo"
            " -DCMAKE_CXX_COMPILER=clang++ -DDUEMARK_FUZZ=ON -DDUEMARK_TESTS=OFF"
            " -DDUEMARK_SANITIZE=address,undefined",
    "bench": "cmake -S {src} -B {tree} -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUEMARK_BENCH=ON"
             " -DDUEMARK_TESTS=OFF",
    "package": "export DEB_BUILD_MAINT_OPTIONS=hardening=+all"
               " && cppflags=$(dpkg-buildflags --get CPPFLAGS) && cxxflags=$(dpkg-buildflags --get CXXFLAGS)"
               " && ldflags=$(dpkg-buildflags --get LDFLAGS)"
               ' && CXXFLAGS="$cppflags $cxxflags" LDFLAGS="$ldflags"'
               " cmake -S {src} -B {tree} -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUEMARK_TESTS=OFF"
               " -DDUEMARK_STATIC_RUNTIME=OFF",
}
# The commands that build, each with its list and the trees it makes (the
# package tree is then packaged; test.sh also checks the package). The
# others (.ci/run's list holds test.sh's, screenshot.sh builds nothing) run
# programs only, which scripts/fresh-machine.sh tries on a real fresh root.
COMMANDS = [
    ("scripts/run.sh", "RUN_PACKAGES", ["release"]),
    ("scripts/test.sh --quick", "QUICK_TEST_PACKAGES", ["test"]),
    ("scripts/test.sh", "TEST_PACKAGES", ["test", "sanitize", "fuzz", "package"]),
    ("scripts/bench.sh", "BENCH_PACKAGES", ["bench"]),
    ("scripts/package.sh", "PACKAGE_PACKAGES", ["package"]),
]
FRESH_MACHINE = ["apt", "git", "ca-certificates"]  # besides Essential and required
# The trees each script configures, in the order of its `cmake -S` lines.
SCRIPT_TREES = {"scripts/run.sh": ["release"], "scripts/test.sh": ["test", "sanitize", "fuzz"],
                "scripts/bench.sh": ["bench"], "scripts/package.sh": ["package"]}


def cmake_options(text):
    """The -G and -D options of each `cmake -S` line, in order."""
    lines = text.replace("\\\n", " ").splitlines()
    return [sorted(re.findall(r"-G\s+\S+|-D\S+", line)) for line in lines if "cmake -S " in line]


def trees_as_scripts_make_them():
    """A line for each tree whose options here differ from its script's."""
    wrong = []
    for script, trees in SCRIPT_TREES.items():
        with open(os.path.join(TOP, script)) as file:
            found = cmake_options(file.read())
        wanted = [cmake_options(TREES[tree])[0] for tree in trees]
        if found != wanted:
            wrong.append(f"{script} configures {found}; this check has {wanted} for {trees}")
    return wrong


def read_lists():
    names = " ".join(name for _, name, _ in COMMANDS)
    out = subprocess.run(
        ["bash", "-c", 'source "$1"; shift; for list; do declare -n l=$list; echo "${l[*]}"; done',
         "_", os.path.join(TOP, "scripts/packages.sh")] + names.split(),
        check=True, capture_output=True, text=True).stdout
    return dict(zip(names.split(), (line.split() for line in out.splitlines())))


def installed_packages():
    """name -> {"instances", "depends", "base"}, and virtual name -> providers."""
    fields = "${binary:Package}\t${Package}\t${db:Status-Status}\t${Essential}\t${Priority}" \
             "\t${Provides}\t${Pre-Depends}, ${Depends}\n"
    out = subprocess.run(["dpkg-query", "-W", "-f=" + fields], check=True,
                         capture_output=True, text=True).stdout
    packages, providers = {}, {}
    for line in out.splitlines():
        instance, name, status, essential, priority, provides, depends = line.split("\t")
        if status != "installed":
            continue
        package = packages.setdefault(name, {"instances": [], "depends": [], "base": False})
        package["instances"].append(instance)
        package["base"] |= essential == "yes" or priority == "required" or name in FRESH_MACHINE
        # "a (>= 1) | b:any, c" -> [["a", "b"], ["c"]]
        for group in depends.split(","):
            choices = [choice.split("(")[0].split(":")[0].strip() for choice in group.split("|")]
            if choices[0]:
                package["depends"].append(choices)
        for virtual in provides.split(","):
            virtual = virtual.split("(")[0].strip()
            if virtual:
                providers.setdefault(virtual, []).append(name)
    return packages, providers


def closure(wanted, packages, providers):
    chosen, queue = set(), list(wanted)
    while queue:
        name = queue.pop()
        if name in chosen:
            continue
        chosen.add(name)
        for choices in packages[name]["depends"]:
            candidates = [real for choice in choices
                          for real in ([choice] if choice in packages else providers.get(choice, []))]
            # One that is already in wins, as apt would keep it; else the first.
            if candidates and not chosen.intersection(candidates):
                queue.append(candidates[0])
    return chosen


def package_paths(names, packages):
    instances = [i for name in sorted(names) for i in packages[name]["instances"]]
    out = subprocess.run(["dpkg-query", "-L"] + instances, check=True,
                         capture_output=True, text=True).stdout
    paths = set()
    for line in out.splitlines():
        if line.startswith("/"):
            paths.add(line)
        elif line.startswith("diverted by ") and " to: " in line:
            paths.add(line.split(" to: ", 1)[1])  # where this package's file went
    return sorted(paths)


def alternatives():
    """(link, name, program) for each alternative's master and slave links,
    with the program this machine chose for it."""
    folder = "/var/lib/dpkg/alternatives"
    links = []
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        with open(os.path.join(folder, name)) as file:
            lines = file.read().split("\n")
        slaves = lines[2:lines.index("", 2)] if "" in lines[2:] else []
        for link, link_name in [(lines[1], name)] + list(zip(slaves[1::2], slaves[0::2])):
            try:
                links.append((link, link_name, os.readlink("/etc/alternatives/" + link_name)))
            except OSError:
                pass  # not chosen here
    return links


# --- inside the namespace --------------------------------------------------

libc = ctypes.CDLL(None, use_errno=True)
MS_RDONLY, MS_NOSUID, MS_NODEV, MS_NOEXEC = 1, 2, 4, 8
MS_REMOUNT, MS_BIND, MS_REC = 32, 4096, 16384


def mount(source, target, fstype=None, flags=0):
    if libc.mount(source and source.encode(), target.encode(), fstype and fstype.encode(),
                  flags, None) != 0:
        error = ctypes.get_errno()
        raise OSError(error, f"mount {source} on {target}: {os.strerror(error)}")


def bind_read_only(source, target, recursive=False):
    mount(source, target, flags=MS_BIND | (MS_REC if recursive else 0))
    # A user namespace may not drop the flags its source mount has.
    kept = os.statvfs(source).f_flag & (MS_NOSUID | MS_NODEV | MS_NOEXEC)
    mount(None, target, flags=MS_REMOUNT | MS_BIND | MS_RDONLY | kept)


def make_root(root, paths):
    """The packages' files at their places: folders made, symbolic links copied,
    files bound read-only. Each path's folder is taken as this machine resolves
    it, so nothing is made through a link (and never outside the root)."""
    for entry in os.listdir("/"):
        if os.path.islink("/" + entry):  # /bin -> usr/bin and the like
            os.symlink(os.readlink("/" + entry), os.path.join(root, entry))
    for path in paths:
        folder = os.path.realpath(os.path.dirname(path))
        path = os.path.join(folder, os.path.basename(path))
        target = root + path
        if not os.path.lexists(path) or os.path.lexists(target):
            continue
        os.makedirs(root + folder, exist_ok=True)
        if os.path.islink(path):
            os.symlink(os.readlink(path), target)
        elif os.path.isdir(path):
            os.mkdir(target)
        elif os.path.isfile(path):
            os.close(os.open(target, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW, 0o644))
            bind_read_only(path, target)
    for name in ("passwd", "group", "nsswitch.conf"):  # made by maintainer scripts
        if os.path.isfile("/etc/" + name) and not os.path.lexists(root + "/etc/" + name):
            os.makedirs(root + "/etc", exist_ok=True)
            with open("/etc/" + name) as source, open(root + "/etc/" + name, "w") as copy:
                copy.write(source.read())
    # base-files' maintainer script links it; lintian asks it for the vendor.
    origin = "/etc/dpkg/origins/default"
    if os.path.islink(origin) and os.path.isdir(root + os.path.dirname(origin)) \
            and not os.path.lexists(root + origin):
        os.symlink(os.readlink(origin), root + origin)
    for folder in ("dev", "proc", "tmp"):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    mount("/dev", root + "/dev", flags=MS_BIND | MS_REC)
    mount("proc", root + "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC)
    mount("tmpfs", root + "/tmp", "tmpfs")
    # After the tmpfs, which would hide a source tree under /tmp.
    os.makedirs(root + TOP, exist_ok=True)
    bind_read_only(TOP, root + TOP, recursive=True)


def choose_alternatives(links):
    """After the chroot: each alternative whose chosen program is in the root."""
    for link, name, program in links:
        chosen = f"/etc/alternatives/{name}"
        if os.path.exists(program) and os.path.isdir(os.path.dirname(link)):
            os.makedirs("/etc/alternatives", exist_ok=True)
            if not os.path.lexists(chosen):
                os.symlink(program, chosen)
            if not os.path.lexists(link):
                os.symlink(chosen, link)


def run(command, cwd="/"):
    return subprocess.run(command, cwd=cwd, shell=isinstance(command, str),
                          executable="/bin/bash" if isinstance(command, str) else None,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def first_lines(output, count=25):
    lines = output.strip().splitlines()
    errors = [i for i, line in enumerate(lines) if "rror" in line or "not found" in line
              or "NOT" in line or "cannot find" in line]
    start = max(0, errors[0] - 2) if errors else max(0, len(lines) - count)
    return "\n".join("    " + line for line in lines[start:start + count])


def configure(name):
    """Configures one tree. Gives its failures so far, the checks that prove
    its build (a call for every file it compiles and every program it links,
    each True or a failure), and what to say when they pass."""
    tree = f"/tmp/trees/{name}"
    done = run(TREES[name].format(src=shlex.quote(TOP), tree=tree)
               + " -DCMAKE_EXPORT_COMPILE_COMMANDS=ON")
    if done.returncode != 0:
        return [f"{name}: configure failed:\n{first_lines(done.stdout)}"], [], ""
    with open(f"{tree}/compile_commands.json") as file:
        compiles = json.load(file)

    def preprocess(entry):
        words = shlex.split(entry["command"])
        at = words.index("-o")
        words[at:at + 2] = []
        words[words.index("-c")] = "-E"
        done = run(words + ["-o", "/dev/null"], entry["directory"])
        return done.returncode == 0 or f"{name}: {entry['file']} does not preprocess:\n" \
                                       f"{first_lines(done.stdout)}"

    # Every program linked, with the tree's own objects and archives left out:
    # the libraries and runtimes it names must be found. Symbols are not
    # resolved (an empty object stands in for the program's own code).
    compiler = shlex.split(compiles[0]["command"])[0]
    empty = f"/tmp/empty-{name}.o"
    done = run([compiler, "-x", "c++", "-c", "/dev/null", "-o", empty])
    if done.returncode != 0:
        return [f"{name}: {compiler} cannot compile:\n{first_lines(done.stdout)}"], [], ""

    def link(words):
        at = words.index("-o")
        output = words[at + 1]
        kept = [w for i, w in enumerate(words) if i not in (at, at + 1)
                and (w.startswith(("/", "-")) or not w.endswith((".o", ".a")))]
        done = run(kept + [empty, "-o", f"/tmp/link-{name}-{os.path.basename(output)}",
                           "-Wl,--unresolved-symbols=ignore-all"], tree)
        return done.returncode == 0 or f"{name}: {output} does not link:\n{first_lines(done.stdout)}"

    links = []
    for line in run(["ninja", "-C", tree, "-t", "commands"]).stdout.splitlines():
        words = shlex.split(line.removeprefix(": && ").split(" && ")[0])
        if words and words[0] == compiler and "-c" not in words and "-o" in words:
            links.append(words)
    summary = f"{name}: configured; {len(compiles)} files preprocessed, " \
              f"{len(links)} programs' libraries found"
    return [], [lambda e=e: preprocess(e) for e in compiles] + [lambda w=w: link(w) for w in links], summary


def package(name, checked):
    """cpack as scripts/package.sh runs it, in the configured tree, on the
    program the link check made in the real one's place (so dpkg-shlibdeps,
    strip and file have an ELF program to look at); with `checked`, the
    package check's tools on the result. A failure, or None."""
    tree, stage = f"/tmp/trees/{name}", f"/tmp/stage-{name}"
    os.makedirs(f"{stage}/bin")
    os.rename(f"/tmp/link-{name}-duemark", f"{stage}/bin/duemark")
    done = run(["cpack", "-G", "DEB", "--config", f"{tree}/CPackConfig.cmake", "-B", f"/tmp/deb-{name}",
                "-D", "CPACK_INSTALL_CMAKE_PROJECTS=", "-D", f"CPACK_INSTALLED_DIRECTORIES={stage};."])
    debs = [f"/tmp/deb-{name}/{deb}" for deb in os.listdir(f"/tmp/deb-{name}") if deb.endswith(".deb")] \
        if os.path.isdir(f"/tmp/deb-{name}") else []
    if done.returncode != 0 or not debs:
        return f"{name}: cpack -G DEB fails:\n{first_lines(done.stdout)}"
    if not checked:
        return None
    # tests/package/check_deb.sh's tools; lintian's findings on a stand-in
    # package do not matter here, only that it runs to the end.
    for command in (["dpkg-deb", "--contents", debs[0]], ["mandoc", "-Tlint", f"{TOP}/docs/duemark.1"],
                    ["lintian", "--fail-on", "none", debs[0]]):
        done = run(command, "/tmp")
        if done.returncode != 0:
            return f"{name}: {' '.join(command)} fails (status {done.returncode}):\n{first_lines(done.stdout)}"
    return None


def inside(setup_file):
    with open(setup_file) as file:
        setup = json.load(file)
    root = setup["root"]
    mount("tmpfs", root, "tmpfs")
    make_root(root, setup["paths"])
    os.chroot(root)
    os.chdir("/")
    choose_alternatives(setup["alternatives"])
    os.environ.clear()
    os.environ.update(PATH="/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
                      HOME="/tmp/home", TMPDIR="/tmp", LANG="C.UTF-8")
    run("ldconfig")
    failed = False
    with concurrent.futures.thread.ThreadPoolExecutor(setup["jobs"]) as pool:
        configured = list(pool.map(configure, setup["trees"]))
        checked = [pool.map(lambda check: check(), checks) for _, checks, _ in configured]
        for tree, (failures, _, summary), results in zip(setup["trees"], configured, checked):
            failures += [result for result in results if result is not True]
            if tree == "package" and not failures:
                failure = package(tree, setup["check_package"])
                failures += [failure] if failure else []
                summary += "; cpack made its package" + (", checked" if setup["check_package"] else "")
            for failure in failures:
                print("  FAIL " + failure)
            if not failures:
                print("  " + summary)
            failed |= bool(failures)
    return 1 if failed else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--inside":
        return inside(sys.argv[2])
    wrong = trees_as_scripts_make_them()
    for line in wrong:
        print("FAIL the trees here are not configured as the scripts do: " + line)
    if wrong:
        return 1
    lists = read_lists()
    packages, providers = installed_packages()
    base = {name for name, package in packages.items() if package["base"]}
    links = alternatives()
    unshare = ["unshare", "--mount", "--pid", "--fork", "--kill-child"]
    if os.geteuid() != 0:
        unshare[1:1] = ["--user", "--map-root-user"]
    probe = subprocess.run(unshare + ["true"], capture_output=True, text=True)
    if probe.returncode != 0:
        print(f"skipped: no private mount namespace here ({probe.stderr.strip()})")
        return SKIPPED
    jobs = int(os.environ.get("JOBS") or os.cpu_count())
    with tempfile.TemporaryDirectory(prefix="duemark-lists.") as scratch:
        # Every command at once, each in its own namespace; the reports in order.
        running, skipped = [], []
        for command, list_name, trees in COMMANDS:
            wanted = lists[list_name]
            missing = [name for name in wanted if name not in packages]
            if missing:
                skipped.append(f"{command} ({' '.join(missing)} not installed)")
                continue
            chosen = closure(base | set(wanted), packages, providers)
            root, setup_file = f"{scratch}/{list_name}", f"{scratch}/{list_name}.json"
            os.mkdir(root)
            with open(setup_file, "w") as file:
                json.dump({"root": root, "paths": package_paths(chosen, packages),
                           "alternatives": links, "trees": trees, "jobs": jobs,
                           "check_package": command == "scripts/test.sh"}, file)
            heading = f"{command}: {list_name} ({len(wanted)} packages) with what they need " \
                      f"and a fresh machine has, {len(chosen)} packages"
            running.append((heading, subprocess.Popen(
                unshare + [sys.executable, os.path.abspath(__file__), "--inside", setup_file],
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)))
        failed = 0
        for heading, process in running:
            output = process.communicate()[0]
            print(heading + "\n" + output, end="")
            failed += process.returncode != 0
    for note in skipped:
        print(f"skipped: {note}")
    if failed:
        print(f"{failed} command(s) lack packages in scripts/packages.sh: with their lists "
              "alone, the trees above do not configure or build")
        return 1
    print("package lists: each command's list is enough for what it builds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
