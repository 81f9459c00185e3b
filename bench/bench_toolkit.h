// Starts the toolkit for a benchmark program (drawing needs its display) and stops it again.
#ifndef QV_BENCH_BENCH_TOOLKIT_H
#define QV_BENCH_BENCH_TOOLKIT_H

class BenchToolkit {
public:
    BenchToolkit(int argc, char** argv);
    ~BenchToolkit();
    BenchToolkit(const BenchToolkit&) = delete;
    BenchToolkit& operator=(const BenchToolkit&) = delete;

    // False when the toolkit could not start (no display); the reason is on standard error.
    bool Started() const { return started_; }

private:
    bool started_ = false;
};

#endif
