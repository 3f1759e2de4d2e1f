// BENCH_N instances, BENCH_WARMUP steps before the clock starts, BENCH_FRAMES measured.
count = real(environment_get_variable("BENCH_N"));
warmup = real(environment_get_variable("BENCH_WARMUP"));
frames = real(environment_get_variable("BENCH_FRAMES"));
for (i = 0; i < count; i += 1) instance_create(i mod 640, (i div 640) mod 480, mover);
steps = 0;
