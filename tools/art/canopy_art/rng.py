"""A small seeded random source of our own, so the art comes out the same whatever Python's
own generator does in another version."""


class Random:
    """SplitMix64: a 64-bit state stepped by a constant and mixed."""

    MASK = (1 << 64) - 1

    def __init__(self, seed):
        self.state = (seed * 0x9E3779B97F4A7C15 + 0x632BE59BD9B4E019) & self.MASK

    def next64(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & self.MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & self.MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & self.MASK
        return z ^ (z >> 31)

    def random(self):
        """A float in [0, 1)."""
        return (self.next64() >> 11) / float(1 << 53)

    def uniform(self, low, high):
        return low + (high - low) * self.random()

    def choice(self, items):
        return items[int(self.random() * len(items)) % len(items)]

    def jitter(self, amount):
        """A float in [-amount, amount)."""
        return (self.random() * 2 - 1) * amount
