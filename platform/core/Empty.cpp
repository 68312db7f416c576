// Keeps an object library with no sources yet buildable.
