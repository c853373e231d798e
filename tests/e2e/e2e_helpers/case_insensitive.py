class CaseInsensitiveDict(dict):
    """ASCII case-insensitive keys, as Windows compares section, key and value names;
    the first name stored wins, as the profile API's first match does."""

    def __init__(self):
        super().__init__()
        self._names = {}

    def _fold(self, key):
        return key.lower() if isinstance(key, str) else key

    def __setitem__(self, key, value):
        folded = self._fold(key)
        name = self._names.setdefault(folded, key)
        super().__setitem__(name, value)

    def __getitem__(self, key):
        return super().__getitem__(self._names[self._fold(key)])

    def __contains__(self, key):
        return self._fold(key) in self._names

    def get(self, key, default=None):
        return self[key] if key in self else default
