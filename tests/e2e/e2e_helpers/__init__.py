"""Plain helpers of the end-to-end fixtures (tests/e2e/conftest.py documents them)."""
