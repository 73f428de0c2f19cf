/*
 * Runs a child process for a test and talks to it three ways: a script file written before the
 * launch, a pipe on its standard output that tells when it is ready, and a transcript file read
 * back later. Start() comes first, as it sets the process handles and the paths the other methods
 * use. Stop() clears the handles but leaves the folder and its files, so Transcript() still works
 * after it. The destructor ends a child that is still running, also when a test returns early.
 */
#pragma once
// Starts the stand-in projector (ProjectorSim.exe, beside the test program)
// on one address, with a script and a transcript in a folder of its own, and
// ends it again.
#include <winsock2.h>
#include <windows.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class ProjectorSimProcess {
public:
    ProjectorSimProcess() = default;
    // The object owns raw process and thread handles; a copy would terminate and close the same
    // ones a second time.
    ProjectorSimProcess(const ProjectorSimProcess&) = delete;
    ProjectorSimProcess& operator=(const ProjectorSimProcess&) = delete;
    ~ProjectorSimProcess() { Stop(); }

    // Writes the script lines, starts the stand-in and waits for its
    // "listening" line. False when it ended first; ExitCode() tells why.
    bool Start(const std::string& address, const std::vector<std::string>& script = {},
               const std::string& extraArgs = std::string()) {
        // A second Start() on the same object would otherwise overwrite the handles of the running
        // child and lose them.
        Stop();
        m_folder = Folder(address);
        m_transcript = m_folder + "\\transcript.txt";
        std::string scriptFile = m_folder + "\\script.txt";
        ::DeleteFileA(m_transcript.c_str());
        {
            // Binary mode keeps a bare "\n" at each line end. The inner block closes the file, and
            // so flushes it, before the child can open it.
            std::ofstream out(scriptFile, std::ios::binary | std::ios::trunc);
            for (const std::string& line : script) out << line << "\n";
        }
        // Both paths are quoted because they may hold spaces; extraArgs goes in as it is, so the
        // caller quotes what needs it.
        std::string cmd = "\"" + Beside("ProjectorSim.exe") + "\" " + address + " --script \"" + scriptFile +
                          "\" --transcript \"" + m_transcript + "\" " + extraArgs;

        // TRUE makes both pipe ends inheritable. The child needs just the write end, so the read
        // end is taken out again once the pipe exists.
        SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
        HANDLE readEnd = nullptr, writeEnd = nullptr;
        if (!::CreatePipe(&readEnd, &writeEnd, &sa, 0)) return false;
        ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA si{};
        si.cb = sizeof(si);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = writeEnd;
        si.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
        si.hStdInput = nullptr;
        // CreateProcessA takes a non-const command line, hence the writable copy with its own
        // terminator.
        std::vector<char> line(cmd.begin(), cmd.end());
        line.push_back('\0');
        // Handles must be inherited for the child to get the write end. Our own copy of that end
        // is closed right after: while it stayed open, ReadFile would wait on even after the child
        // had died.
        BOOL started = ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        nullptr, &si, &m_process);
        ::CloseHandle(writeEnd);
        std::string out;
        if (started) {
            char buf[256];
            DWORD n = 0;
            while (out.find("listening " + address) == std::string::npos &&
                   ::ReadFile(readEnd, buf, sizeof(buf), &n, nullptr) && n > 0)
                out.append(buf, n);
        }
        ::CloseHandle(readEnd);
        return started && out.find("listening " + address) != std::string::npos;
    }

    // The exit code once the stand-in has ended by itself.
    DWORD ExitCode() {
        // STILL_ACTIVE is also the answer when nothing was started or the child has not ended
        // within five seconds.
        DWORD code = STILL_ACTIVE;
        if (m_process.hProcess && ::WaitForSingleObject(m_process.hProcess, 5000) == WAIT_OBJECT_0)
            ::GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }

    // hProcess doubles as the "started" mark and is cleared at the end, so a repeated call does
    // nothing. TerminateProcess does not wait, so the wait after it gives the child time to
    // release its address and files.
    void Stop() {
        if (!m_process.hProcess) return;
        ::TerminateProcess(m_process.hProcess, 0);
        ::WaitForSingleObject(m_process.hProcess, 5000);
        ::CloseHandle(m_process.hProcess);
        ::CloseHandle(m_process.hThread);
        m_process = PROCESS_INFORMATION{};
    }

    // The transcript's lines without their ticks.
    std::vector<std::string> Transcript() const {
        std::vector<std::string> lines;
        std::ifstream in(m_transcript);
        std::string line;
        while (std::getline(in, line)) {
            // Cuts at the first space: "1234 a b" becomes "a b". A line without a space is kept
            // whole.
            size_t space = line.find(' ');
            lines.push_back(space == std::string::npos ? line : line.substr(space + 1));
        }
        return lines;
    }

private:
    static std::string Beside(const std::string& name) {
        char path[MAX_PATH] = {0};
        ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string s = path;
        return s.substr(0, s.rfind('\\') + 1) + name;
    }
    // The process id separates test programs that run at once, and the counter separates starts
    // within one program, for example projsim-4120-2-127.0.0.3. A restart on the same address thus
    // never sees the earlier files.
    static std::string Folder(const std::string& address) {
        char temp[MAX_PATH] = {0};
        ::GetTempPathA(MAX_PATH, temp);
        static int started = 0;
        std::ostringstream name;
        name << temp << "projsim-" << ::GetCurrentProcessId() << "-" << ++started << "-" << address;
        ::CreateDirectoryA(name.str().c_str(), nullptr);
        return name.str();
    }

    PROCESS_INFORMATION m_process{};
    std::string m_folder, m_transcript;
};
