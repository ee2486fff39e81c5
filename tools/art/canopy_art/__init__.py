"""Canopy's art, built from source: every model of assets/models/, the island's terrain and
the generated pictures. Standard library only, and the same bytes on every run."""
