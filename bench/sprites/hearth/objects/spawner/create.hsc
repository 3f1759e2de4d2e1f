// BENCH_N sprites at places from the same generator as the other programs, BENCH_WARMUP
// frames before the clock starts, BENCH_FRAMES measured.
count = real(environment_get_variable("BENCH_N"));
warmup = real(environment_get_variable("BENCH_WARMUP"));
frames = real(environment_get_variable("BENCH_FRAMES"));
seed = 12345;
for (i = 0; i < count; i += 1) {
  seed = (seed * 1664525 + 1013904223) mod 4294967296;
  px = seed mod (640 - 32);
  seed = (seed * 1664525 + 1013904223) mod 4294967296;
  py = seed mod (480 - 32);
  instance_create(px, py, block);
}
steps = 0;
